// The company change as a user makes it: a click on a row of the company
// list of the real main window, logged in, to the window repainted with that
// company's buttons. The click is input as a user's is, through the event
// loop: on an X display (an Xvfb of the benchmark's own) the X server itself
// moves the pointer over the row and presses and releases its button (XTEST),
// and the program reads the events from its connection; offscreen, where
// there is no server, the press and the release are posted to the grid's
// viewport. The click ends when the last paint after it has been flushed
// and, on X, the server has answered a request sent after it: the server
// has the picture.
//
// Against, in the same process and the same run, the same clicks on a plain
// Qt window of the same size (PlainCompanyWindow): a QTableWidget of the same
// companies where the grid is, and 22 tool buttons with their pictures where
// the module buttons are, that hides, moves and shows them and sets their
// hints from values in memory. The two windows stand side by side and take
// turns in blocks of clicks; the figure is the median of the per-block
// ratios.
//
// The user works in eight companies whose rows put the buttons in other
// places, with other hints and other buttons hidden, so every change moves,
// hides and shows buttons and sets hints. After every click the current
// company and the buttons of both windows are checked against the row, and
// on sampled clicks the picture on the screen against a fresh rendering of
// the window: a click that does no work, or a paint that leaves old pixels
// on the screen, stops the benchmark with a failure.
//
// Also the first click after the list fills, with the buttons' pictures still
// to be read: each sample a fresh process of this program (--first-click
// menu), against the first click on a fresh plain window (--first-click
// plain), the two alternating.
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BenchSummary.h"
#include "FakePointer.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "OwnXvfb.h"
#include "PlainCompanyWindow.h"
#include "ShownText.h"
#include "Spread.h"
#include "TakingTurns.h"
#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "session/MenuSession.h"

using namespace qs;

namespace {

constexpr int kCompanies = 8;
constexpr int kBlocks = 20;
constexpr int kBlock = 5 * kCompanies;  // each block ends on the row it started from
constexpr int kFirstPairs = 15;
constexpr int kCheckEvery = 25;  // clicks between two checks of the screen's pixels
constexpr double kFrameMs = 1000.0 / 60.0;
// The menu's click against the plain window's, at every click and the first.
constexpr double kGoal = 1.3;
constexpr double kFirstGoal = 1.3;

// Company k (row k of the list, ordered by name). Its neighbours in the
// cycle put every button elsewhere, with another hint, and show another set;
// company 1 shows all 22, so that the first click reads every picture.
CompanyButtons layoutOf(int k) {
  CompanyButtons l;
  l.name = QStringLiteral("Empresa %1").arg(k);
  l.number = 100 + k;
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  for (int i = 0; i < modules.size(); ++i) {
    ButtonPlacement b;
    b.shown = k == 1 || (i * 7 + k * 3) % 5 != 0;
    b.pos = modules[i]->designPos + QPoint(2 * k, k % 3);
    b.hint = QStringLiteral("%1 na empresa %2").arg(modules[i]->word).arg(k);
    b.toolTip = Qt::convertFromPlainText(b.hint, Qt::WhiteSpacePre);
    l.buttons.push_back(b);
  }
  l.backup = k % 2 == 0;
  return l;
}

QVector<CompanyButtons> allLayouts() {
  QVector<CompanyButtons> layouts;
  for (int k = 0; k < kCompanies; ++k) layouts.push_back(layoutOf(k));
  return layouts;
}

bool differsInEveryWay(const CompanyButtons& a, const CompanyButtons& b) {
  bool visibility = a.backup != b.backup, place = false, hint = false;
  for (int i = 0; i < a.buttons.size(); ++i) {
    visibility |= a.buttons[i].shown != b.buttons[i].shown;
    if (a.buttons[i].shown && b.buttons[i].shown) {
      place |= a.buttons[i].pos != b.buttons[i].pos;
      hint |= a.buttons[i].hint != b.buttons[i].hint;
    }
  }
  return visibility && place && hint;
}

void addCompanies(Connection& c, const QVector<CompanyButtons>& layouts) {
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  for (const CompanyButtons& l : layouts) {
    QVariantMap columns{{"COPIAS", l.backup ? "S" : "N"}};
    for (int i = 0; i < modules.size(); ++i) {
      const Module& m = *modules[i];
      columns.insert(m.flagColumn(), l.buttons[i].shown ? "S" : "N");
      columns.insert(m.leftColumn(), l.buttons[i].pos.x());
      columns.insert(m.topColumn(), l.buttons[i].pos.y());
      columns.insert(m.hintColumn(), l.buttons[i].hint);
    }
    LoginRows::addCompany(c, LoginRows::company("BENCH", l.number, l.name, columns));
  }
  // Access to the first company of the list, where the login lands.
  LoginRows::addCredentials(c, "BENCH", layouts.first().number, "bench");
}

// One of the two windows as the measurement clicks and checks it.
struct Target {
  const char* name;
  QWidget* window;
  QTableView* list;
  QVector<QToolButton*> buttons;  // in layout order
  QToolButton* backup;
  QVector<QWidget*> changedParts;
  std::function<int()> currentCompany;  // its number
};

Target menuTarget(MenuGeralForm& form) {
  const MenuGeralControls& ui = form.controls();
  return {"menu",
          &form,
          ui.DBGrid1,
          ui.moduleButtons,
          ui.BotBackup,
          {ui.Panel2, ui.Panel3, ui.DBGrid1},
          [&form] { return form.session()->loginState().currentCompanyNumber; }};
}

Target plainTarget(PlainCompanyWindow& window, const QVector<CompanyButtons>& layouts) {
  return {"plain window",
          &window,
          window.table(),
          window.moduleButtons(),
          window.backupButton(),
          window.changedParts(),
          [&window, layouts] {
            const int row = window.table()->currentRow();
            return row < 0 ? -1 : layouts[row].number;
          }};
}

// The window's buttons as company k's row says; a mismatch is printed.
bool buttonsMatch(const Target& t, int k, const CompanyButtons& want) {
  if (t.currentCompany() != want.number) {
    std::fprintf(stderr, "%s: company %d is current, not %d\n", t.name, t.currentCompany(),
                 want.number);
    return false;
  }
  for (int i = 0; i < want.buttons.size(); ++i) {
    const QToolButton* b = t.buttons[i];
    const ButtonPlacement& w = want.buttons[i];
    const bool ok = b->isVisible() == w.shown &&
                    (!w.shown || (b->pos() == w.pos && test::shownToolTip(b) == w.hint));
    if (!ok) {
      std::fprintf(stderr,
                   "%s, company %d: button %d is %s at %d,%d with \"%s\", wanted %s at "
                   "%d,%d \"%s\"\n",
                   t.name, k, i, b->isVisible() ? "shown" : "hidden", b->x(), b->y(),
                   qPrintable(test::shownToolTip(b)), w.shown ? "shown" : "hidden", w.pos.x(),
                   w.pos.y(), qPrintable(w.hint));
      return false;
    }
  }
  if (t.backup->isVisible() != want.backup) {
    std::fprintf(stderr, "%s, company %d: the backup button is not as COPIAS says\n", t.name, k);
    return false;
  }
  return true;
}

// The window as the screen holds it after the paint, against the window
// rendered afresh from its widgets now: a paint that skipped something leaves
// the previous company's pixels behind.
bool screenShowsCurrentState(const Target& t) {
  QWidget& window = *t.window;
  const QImage seen =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (seen.size() != fresh.size()) {
    std::fprintf(stderr, "%s: the screen holds no picture of the window\n", t.name);
    return false;
  }
  for (QWidget* part : t.changedParts) {
    const QRect r(part->mapTo(&window, QPoint(0, 0)), part->size());
    if (seen.copy(r) != fresh.copy(r)) {
      std::fprintf(stderr, "%s: the painted %s is not what its widgets show\n", t.name,
                   part->metaObject()->className());
      return false;
    }
  }
  return true;
}

// The X connection the program paints through; null off X.
xcb_connection_t* programConnection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The application of the measuring processes. It sees every event the
// program handles, and so can tell when the click has arrived at the list
// and when the window has painted a frame and flushed it to the screen (the
// window's update request handled). On X a frame counts once the server has
// it: a request that waits for the server's answer follows each flush.
class WatchingApplication : public QApplication {
 public:
  WatchingApplication(int& argc, char** argv) : QApplication(argc, argv) {
    clock_.start();
    // Wakes a wait from time to time, so that it can give up.
    wake_.start(100);
  }

  // From now on: the clicks on `list` of `window`, and its paints.
  void watch(QWidget* window, QWidget* list) {
    window_ = window;
    list_ = list;
    nativeWindow_ = window->windowHandle();
    pressed_ = released_ = false;
    paintsAfterPress_ = 0;
  }
  qint64 now() const { return clock_.nsecsElapsed(); }
  int paints() const { return paints_; }
  qint64 lastPaintAt() const { return lastPaintAt_; }
  bool clickHandled() const { return released_ && paintsAfterPress_ > 0; }
  QPoint lastPointerPosition() const { return pointer_; }

  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (receiver->isWindowType() && type == QEvent::MouseMove)
      pointer_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    const bool result = QApplication::notify(receiver, event);
    if (receiver == list_ && type == QEvent::MouseButtonPress) pressed_ = true;
    if (receiver == list_ && type == QEvent::MouseButtonRelease) released_ = true;
    const bool painted = (receiver == window_ && type == QEvent::UpdateRequest) ||
                         (receiver == nativeWindow_ && type == QEvent::Expose);
    if (painted) {
      if (xcb_connection_t* connection = programConnection())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
      lastPaintAt_ = now();
      ++paints_;
      if (pressed_) ++paintsAfterPress_;
    }
    return result;
  }

  // Handles events, waiting for them, until `done`; false after 10 s.
  bool waitFor(const std::function<bool()>& done) {
    const qint64 limit = now() + qint64(10e9);
    while (!done()) {
      if (now() > limit) return false;
      processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
  }
  // Handles what is pending, and what that brings, until nothing paints.
  void settle() {
    for (int before = -1; before != paints_;) {
      before = paints_;
      processEvents();
    }
  }

 private:
  QElapsedTimer clock_;
  QTimer wake_;
  QWidget* window_ = nullptr;
  QWidget* list_ = nullptr;
  QWindow* nativeWindow_ = nullptr;
  bool pressed_ = false;
  bool released_ = false;
  int paints_ = 0;
  int paintsAfterPress_ = 0;
  qint64 lastPaintAt_ = 0;
  QPoint pointer_;
};

WatchingApplication& app() { return *static_cast<WatchingApplication*>(qApp); }

// The user's hand: on X the server's pointer, offscreen events posted to the
// list's viewport.
class Hand {
 public:
  Hand() {
    if (programConnection()) {
      pointer_ = std::make_unique<FakePointer>(qgetenv("DISPLAY"));
      if (!pointer_->available()) pointer_.reset();
    }
  }
  bool usable() const { return !programConnection() || pointer_; }

  // The pointer over `at` of `viewport`, and what that brings handled; not
  // timed. Offscreen there is no pointer to move.
  bool moveTo(QWidget* viewport, QPoint at) {
    if (!pointer_) return true;
    const QPoint global = viewport->mapToGlobal(at);
    pointer_->moveTo(global);
    if (!app().waitFor([&] { return app().lastPointerPosition() == global; })) return false;
    app().settle();
    return true;
  }
  // Press and release of the left button at `at`, sent; the program handles
  // them in its event loop.
  void click(QWidget* viewport, QPoint at) {
    if (pointer_) {
      pointer_->click();
      return;
    }
    const QPointF global = viewport->mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(
        viewport, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        viewport, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                                  Qt::NoButton, Qt::NoModifier));
  }

 private:
  std::unique_ptr<FakePointer> pointer_;
};

QPoint rowPoint(const QTableView* list, int row) {
  return list->visualRect(list->model()->index(row, 0)).center();
}

// Every company's row wholly in sight: a click never scrolls the list.
bool allRowsShown(const Target& t) {
  for (int row = 0; row < kCompanies; ++row)
    if (!t.list->viewport()->rect().contains(t.list->visualRect(t.list->model()->index(row, 0)))) {
      std::fprintf(stderr, "%s: row %d is not wholly shown\n", t.name, row);
      return false;
    }
  return true;
}

// One click on `row` of `t`'s list, in milliseconds from the moment it is
// sent to the end of the last paint after it; then its work checked. nullopt
// when the click or its paint did not come, or the window is not as the
// row says.
std::optional<double> clickRow(Hand& hand, const Target& t, int row,
                               const QVector<CompanyButtons>& layouts, bool checkScreen) {
  QWidget* viewport = t.list->viewport();
  const QPoint at = rowPoint(t.list, row);
  if (!hand.moveTo(viewport, at)) {
    std::fprintf(stderr, "%s: the pointer did not arrive over row %d\n", t.name, row);
    return std::nullopt;
  }
  app().watch(t.window, viewport);
  const qint64 sent = app().now();
  hand.click(viewport, at);
  if (!app().waitFor([] { return app().clickHandled(); })) {
    std::fprintf(stderr, "%s: the click on row %d was not handled and painted\n", t.name, row);
    return std::nullopt;
  }
  app().settle();
  const double ms = (app().lastPaintAt() - sent) / 1e6;
  if (!buttonsMatch(t, row, layouts[row]) || (checkScreen && !screenShowsCurrentState(t)))
    return std::nullopt;
  return ms;
}

// The station, logged in as BENCH on company 0; null when that failed.
MenuGeralForm* logIn(MenuStation& s, const QVector<CompanyButtons>& layouts) {
  addCompanies(s.db.connection(), layouts);
  MenuGeralForm& form = s.start();
  if (!form.loginReady()) {
    std::fprintf(stderr, "start-up failed: %s\n", qPrintable(s.prompter.messages.join("; ")));
    return nullptr;
  }
  s.logIn(QStringLiteral("bench"));
  const Query& list = form.session()->login()->companyList();
  if (form.terminationRequested() || form.session()->loginState().currentUserName != "BENCH" ||
      list.rowCount() != kCompanies ||
      form.session()->loginState().currentCompanyNumber != layouts.first().number) {
    std::fprintf(stderr, "the login did not reach BENCH's %d companies: %s\n", kCompanies,
                 qPrintable(s.prompter.messages.join("; ")));
    return nullptr;
  }
  return &form;
}

// `window` shown at `x` of the screen, painted, with nothing pending.
bool showAt(QWidget& window, int x) {
  window.show();
  window.move(x, 0);
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  app().settle();
  return true;
}

// One fresh window, its list just filled and nothing of company 1's buttons
// painted yet; the first click goes to company 1, whose row shows every
// button. Prints the milliseconds; exits non-zero when the click did not do
// its work.
int firstClick(bool menu) {
  const QVector<CompanyButtons> layouts = allLayouts();
  Hand hand;
  if (!hand.usable()) return 1;
  std::unique_ptr<MenuStation> station;
  std::unique_ptr<PlainCompanyWindow> plain;
  std::optional<Target> target;
  if (menu) {
    station = std::make_unique<MenuStation>();
    MenuGeralForm* form = logIn(*station, layouts);
    if (!form || !showAt(*form, 0)) return 1;
    target = menuTarget(*form);
  } else {
    plain = std::make_unique<PlainCompanyWindow>(layouts);
    if (!showAt(*plain, 0)) return 1;
    target = plainTarget(*plain, layouts);
  }
  const std::optional<double> ms = clickRow(hand, *target, 1, layouts, true);
  if (!ms) return 1;
  std::printf("%.6f\n", *ms);
  return 0;
}

// One fresh process of this program, the first click on the menu or on the
// plain window.
std::optional<double> firstClickIn(const char* which) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(QCoreApplication::applicationFilePath(),
          {QStringLiteral("--first-click"), QString::fromLatin1(which)});
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "a first click on the %s failed\n", which);
    return std::nullopt;
  }
  bool ok = false;
  const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return ms;
}

void printClicks(const QString& display, const char* what, const std::vector<double>& menu,
                 const std::vector<double>& plain, const Spread& ratio) {
  const Spread m = Spread::of(menu), p = Spread::of(plain);
  std::printf("%s: %s\n", qPrintable(display), what);
  std::printf(
      "  menu:         median %s ms (quartiles %s to %s, range %s to %s), %s of a "
      "16.7 ms frame\n",
      qPrintable(threeDecimals(m.median)), qPrintable(threeDecimals(m.lowerQuartile)),
      qPrintable(threeDecimals(m.upperQuartile)), qPrintable(threeDecimals(m.min)),
      qPrintable(threeDecimals(m.max)), qPrintable(threeDecimals(m.median / kFrameMs)));
  std::printf("  plain window: median %s ms (quartiles %s to %s, range %s to %s)\n",
              qPrintable(threeDecimals(p.median)), qPrintable(threeDecimals(p.lowerQuartile)),
              qPrintable(threeDecimals(p.upperQuartile)), qPrintable(threeDecimals(p.min)),
              qPrintable(threeDecimals(p.max)));
  std::printf("  ratio %s\n", qPrintable(ratio.text()));
}

// The whole measurement on the display the process was started on, named
// `display` in what it prints.
int measure(const QString& display) {
  const QVector<CompanyButtons> layouts = allLayouts();
  for (int k = 0; k < kCompanies; ++k)
    if (!differsInEveryWay(layouts[k], layouts[(k + 1) % kCompanies])) {
      std::fprintf(stderr, "companies %d and %d lay the buttons out alike\n", k, k + 1);
      return 1;
    }
  Hand hand;
  if (!hand.usable()) {
    std::fprintf(stderr, "%s: the X server has no XTEST to click with\n", qPrintable(display));
    return 1;
  }

  PairedRuns first;
  if (!takeTurns(
          kFirstPairs, [] { return firstClickIn("menu"); }, [] { return firstClickIn("plain"); },
          first))
    return 1;

  MenuStation s;
  MenuGeralForm* form = logIn(s, layouts);
  if (!form) return 1;
  PlainCompanyWindow plainWindow(layouts);
  // Side by side, so that neither covers the other.
  if (!showAt(*form, 0) || !showAt(plainWindow, form->width() + 16)) return 1;
  const Target menu = menuTarget(*form), plain = plainTarget(plainWindow, layouts);
  if (!allRowsShown(menu) || !allRowsShown(plain)) return 1;

  // A block of clicks on one window, walking its companies in the list's
  // order from the current one; its median, or nullopt when a click failed.
  std::vector<double> menuClicks, plainClicks;
  int clicks = 0;
  auto block = [&](const Target& t, std::vector<double>* all) -> std::optional<double> {
    std::vector<double> times;
    int row = t.list->currentIndex().row();
    for (int i = 0; i < kBlock; ++i) {
      row = (row + 1) % kCompanies;
      const std::optional<double> ms = clickRow(hand, t, row, layouts, ++clicks % kCheckEvery == 0);
      if (!ms) return std::nullopt;
      times.push_back(*ms);
    }
    if (all) all->insert(all->end(), times.begin(), times.end());
    return Spread::of(times).median;
  };
  // One untimed block each: the first focus in the list, the pictures read.
  if (!block(menu, nullptr) || !block(plain, nullptr)) return 1;
  PairedRuns blocks;
  if (!takeTurns(
          kBlocks, [&] { return block(menu, &menuClicks); },
          [&] { return block(plain, &plainClicks); }, blocks))
    return 1;
  if (!screenShowsCurrentState(menu) || !screenShowsCurrentState(plain)) return 1;

  const Spread ratio = Spread::of(blocks.ratios);
  const Spread firstRatio = Spread::of(first.ratios);
  printClicks(display,
              qPrintable(QStringLiteral("click on a company to the repaint (%1 companies, buttons "
                                        "moved, hidden, shown, hints set), %2 blocks of %3 "
                                        "clicks; ratio of the blocks' medians")
                             .arg(kCompanies)
                             .arg(kBlocks)
                             .arg(kBlock)),
              menuClicks, plainClicks, ratio);
  printClicks(display,
              qPrintable(QStringLiteral("first click after the list fills (pictures still to "
                                        "read), %1 fresh processes each; per-pair ratio")
                             .arg(kFirstPairs)),
              first.first, first.second, firstRatio);
  printSummary("bench_company_change",
               QStringLiteral("%1 click to the repaint against the plain window, median of %2 "
                              "blocks' ratios")
                   .arg(display)
                   .arg(kBlocks),
               kGoal, ratio.median);
  printSummary("bench_company_change",
               QStringLiteral("%1 first click against the plain window's, median of %2 pairs")
                   .arg(display)
                   .arg(kFirstPairs),
               kFirstGoal, firstRatio.median);
  return 0;
}

// This program on one display, its output passed on; false when it failed.
bool runOn(const QString& display, const QProcessEnvironment& environment) {
  QProcess p;
  p.setProcessEnvironment(environment);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), display});
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    std::fprintf(stderr, "bench_company_change: the measurement on %s failed\n",
                 qPrintable(display));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const QStringList args = [&] {
    QStringList list;
    for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
    return list;
  }();
  const qsizetype measureAt = args.indexOf(QStringLiteral("--measure"));
  const qsizetype firstAt = args.indexOf(QStringLiteral("--first-click"));
  if (measureAt > 0 || firstAt > 0) {
    WatchingApplication watching(argc, argv);
    if (firstAt > 0) return firstClick(args.value(firstAt + 1) == QLatin1String("menu"));
    return measure(args.value(measureAt + 1));
  }

  // Each display in a process of its own, which starts its samples there.
  QCoreApplication core(argc, argv);
  QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  if (!runOn(QStringLiteral("offscreen"), offscreen)) return 1;
  if (!OwnXvfb::installed()) {
    std::puts("Xvfb: left out (not installed)");
    return 0;
  }
  OwnXvfb xvfb;
  // Wide enough for the two windows side by side.
  if (!xvfb.start(QSize(1280, 600))) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  const QProcessEnvironment x11 = xvfb.clientEnvironment(QProcessEnvironment::systemEnvironment());
  return runOn(QStringLiteral("Xvfb"), x11) ? 0 : 1;
}
