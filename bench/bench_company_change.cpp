// The company change as a logged-in user makes it, through the real main
// window: the list's current row moves, the handler lays the module buttons
// out for that company's row of UTILEMPR and the window is painted. Measured
// offscreen and then on an X display, an Xvfb of the benchmark's own on a
// free display number, where the paint counts until the X server has taken
// the picture (a round trip to the server after the repaint); each in a
// process of its own.
//
// The user works in ten companies whose rows put the buttons in other places,
// with other hints and other buttons hidden, so every change moves, hides and
// shows buttons and sets hints. After every change the buttons are checked
// against the row, and on sampled changes the painted window is checked
// against a fresh rendering of it: a change that does no work, or a paint that
// leaves old pixels on the screen, stops the benchmark with a failure.
//
// Printed:
// - the median over 1,000 changes, against a 60 Hz frame (16.7 ms), and
//   against a baseline measured in the same run between the same companies:
//   the same buttons hidden, moved, shown and their hints set from values
//   already in memory, and the same repaint;
// - the first change after the list fills, with the buttons' pictures still
//   to be read: each sample a fresh process of this program (--first-change),
//   against the same first layout set from memory in a fresh process
//   (--first-baseline).
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSummary.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "OwnXvfb.h"
#include "ShownText.h"
#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "session/MenuSession.h"

using namespace qs;

namespace {

constexpr int kCompanies = 10;
constexpr int kChanges = 1000;
constexpr int kBlock = 50;  // a multiple of kCompanies: see measureChanges()
constexpr int kFirstSamples = 7;
constexpr double kFrameMs = 1000.0 / 60.0;

// What one company's row does to one button, in layout order.
struct ButtonState {
  bool shown = false;
  QPoint pos;
  QString hint;     // as the row has it
  QString toolTip;  // as the button holds it, for the baseline
};

struct Layout {
  QVector<ButtonState> buttons;
  bool backup = false;
};

// Company k (row k of the list, ordered by name). Its neighbours in the
// cycle put every button elsewhere, with another hint, and show another set;
// company 1 shows all 22, so that the first change reads every picture.
Layout layoutOf(int k) {
  Layout l;
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  for (int i = 0; i < modules.size(); ++i) {
    ButtonState b;
    b.shown = k == 1 || (i * 7 + k * 3) % 5 != 0;
    b.pos = modules[i]->designPos + QPoint(2 * k, k % 3);
    b.hint = QStringLiteral("%1 na empresa %2").arg(modules[i]->word).arg(k);
    b.toolTip = Qt::convertFromPlainText(b.hint, Qt::WhiteSpacePre);
    l.buttons.push_back(b);
  }
  l.backup = k % 2 == 0;
  return l;
}

bool differsInEveryWay(const Layout& a, const Layout& b) {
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

void addCompanies(Connection& c) {
  for (int k = 0; k < kCompanies; ++k) {
    const Layout l = layoutOf(k);
    QVariantMap columns{{"COPIAS", l.backup ? "S" : "N"}};
    const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
    for (int i = 0; i < modules.size(); ++i) {
      const Module& m = *modules[i];
      columns.insert(m.flagColumn(), l.buttons[i].shown ? "S" : "N");
      columns.insert(m.leftColumn(), l.buttons[i].pos.x());
      columns.insert(m.topColumn(), l.buttons[i].pos.y());
      columns.insert(m.hintColumn(), l.buttons[i].hint);
    }
    LoginRows::addCompany(
        c, LoginRows::company("BENCH", 100 + k, QStringLiteral("Empresa %1").arg(k), columns));
  }
  // Access to the first company of the list, where the login lands.
  LoginRows::addCredentials(c, "BENCH", 100, "bench");
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The buttons as company k's row says; a mismatch is printed.
bool buttonsMatch(MenuGeralForm& form, int k, const Layout& want) {
  const MenuGeralControls& ui = form.controls();
  for (int i = 0; i < want.buttons.size(); ++i) {
    const QToolButton* b = ui.moduleButtons[i];
    const ButtonState& w = want.buttons[i];
    const bool ok = b->isVisible() == w.shown &&
                    (!w.shown || (b->pos() == w.pos && test::shownToolTip(b) == w.hint));
    if (!ok) {
      std::fprintf(stderr, "company %d: %s is %s at %d,%d with \"%s\", wanted %s at %d,%d \"%s\"\n",
                   k, qPrintable(b->objectName()), b->isVisible() ? "shown" : "hidden", b->x(),
                   b->y(), qPrintable(test::shownToolTip(b)), w.shown ? "shown" : "hidden",
                   w.pos.x(), w.pos.y(), qPrintable(w.hint));
      return false;
    }
  }
  if (ui.BotBackup->isVisible() != want.backup) {
    std::fprintf(stderr, "company %d: the backup button is not as COPIAS says\n", k);
    return false;
  }
  return true;
}

// The window as the screen holds it after the paint, against the window
// rendered afresh from its widgets now: a paint that skipped something leaves
// the previous company's pixels behind.
bool screenShowsCurrentState(MenuGeralForm& form) {
  const QImage seen =
      form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage fresh = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  if (seen.size() != fresh.size()) {
    std::fprintf(stderr, "the screen holds no picture of the window\n");
    return false;
  }
  for (QWidget* part : {static_cast<QWidget*>(form.controls().Panel2),
                        static_cast<QWidget*>(form.controls().Panel3),
                        static_cast<QWidget*>(form.controls().DBGrid1)}) {
    const QRect r(part->mapTo(&form, QPoint(0, 0)), part->size());
    if (seen.copy(r) != fresh.copy(r)) {
      std::fprintf(stderr, "the painted %s is not what its widgets show\n",
                   qPrintable(part->objectName()));
      return false;
    }
  }
  return true;
}

// The paint that puts the change on the screen: the whole window, as the
// user sees it. A button shown again is painted only once Qt has handled the
// update it posted for itself at show(), as the event loop does before it
// paints; without that the repaint would leave it off the screen.
// On an X display the paint is done once the server has the picture: a
// request that waits for the server's answer follows it.
void paintWindow(MenuGeralForm& form) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
  form.repaint();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void applyFromMemory(MenuGeralForm& form, const Layout& l) {
  const MenuGeralControls& ui = form.controls();
  for (int i = 0; i < l.buttons.size(); ++i) {
    QToolButton* b = ui.moduleButtons[i];
    const ButtonState& s = l.buttons[i];
    if (!s.shown) {
      b->hide();
      continue;
    }
    b->move(s.pos);
    b->setToolTip(s.toolTip);
    b->show();
  }
  ui.BotBackup->setVisible(l.backup);
}

// The station, logged in as BENCH on company 0; null when that failed.
MenuGeralForm* logIn(MenuStation& s) {
  addCompanies(s.db.connection());
  MenuGeralForm& form = s.start();
  if (!form.loginReady()) {
    std::fprintf(stderr, "start-up failed: %s\n", qPrintable(s.prompter.messages.join("; ")));
    return nullptr;
  }
  s.logIn(QStringLiteral("bench"));
  const Query& list = form.session()->login()->companyList();
  if (form.terminationRequested() || form.session()->loginState().currentUserName != "BENCH" ||
      list.rowCount() != kCompanies || form.session()->loginState().currentCompanyNumber != 100) {
    std::fprintf(stderr, "the login did not reach BENCH's %d companies: %s\n", kCompanies,
                 qPrintable(s.prompter.messages.join("; ")));
    return nullptr;
  }
  return &form;
}

// One fresh window: the list has just filled at the login and nothing of the
// buttons has been painted yet; the first change lays out and paints company
// 1, whose row shows every button. Prints the milliseconds; exits non-zero
// when the change did not happen.
int firstChange(bool fromMemory) {
  MenuStation s;
  MenuGeralForm* form = logIn(s);
  if (!form) return 1;
  Query& list = form->session()->login()->companyList();
  const Layout want = layoutOf(1);
  QElapsedTimer timer;
  timer.start();
  if (fromMemory)
    applyFromMemory(*form, want);
  else
    list.setCurrentRow(1);
  paintWindow(*form);
  const double ms = timer.nsecsElapsed() / 1e6;
  if (!buttonsMatch(*form, 1, want) || !screenShowsCurrentState(*form)) return 1;
  std::printf("%.4f\n", ms);
  return 0;
}

// Fresh processes of this program, alternately the change and its baseline.
bool measureFirstChanges(std::vector<double>& change, std::vector<double>& baseline) {
  for (int i = 0; i < 2 * kFirstSamples; ++i) {
    const bool fromMemory = i % 2 == 1;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {fromMemory ? QStringLiteral("--first-baseline") : QStringLiteral("--first-change")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      std::fprintf(stderr, "a first-change sample failed\n");
      return false;
    }
    bool ok = false;
    const double ms = p.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ok) return false;
    (fromMemory ? baseline : change).push_back(ms);
  }
  return true;
}

// Blocks of kBlock real changes and kBlock baseline layouts in turn, so both
// see the same load of the machine. Every block walks the companies in the
// list's order and ends on the company it started from, so each real change
// and each baseline layout goes from one company's buttons to the next's.
bool measureChanges(MenuGeralForm& form, const QVector<Layout>& layouts,
                    std::vector<double>& change, std::vector<double>& baseline) {
  Query& list = form.session()->login()->companyList();
  QElapsedTimer timer;
  int row = list.currentRow();
  for (int done = 0; done < kChanges; done += kBlock) {
    for (int i = 0; i < kBlock; ++i) {
      row = (row + 1) % kCompanies;
      timer.start();
      list.setCurrentRow(row);
      paintWindow(form);
      change.push_back(timer.nsecsElapsed() / 1e6);
      if (form.session()->loginState().currentCompanyNumber != 100 + row ||
          !buttonsMatch(form, row, layouts[row]))
        return false;
      if (i == kBlock / 2 && !screenShowsCurrentState(form)) return false;
    }
    int shown = row;
    for (int i = 0; i < kBlock; ++i) {
      shown = (shown + 1) % kCompanies;
      timer.start();
      applyFromMemory(form, layouts[shown]);
      paintWindow(form);
      baseline.push_back(timer.nsecsElapsed() / 1e6);
      if (!buttonsMatch(form, shown, layouts[shown])) return false;
    }
  }
  return screenShowsCurrentState(form);
}

// The whole measurement on the display the process was started on, named
// `display` in what it prints.
int measure(const QString& display) {
  QVector<Layout> layouts;
  for (int k = 0; k < kCompanies; ++k) layouts.push_back(layoutOf(k));
  for (int k = 0; k < kCompanies; ++k)
    if (!differsInEveryWay(layouts[k], layouts[(k + 1) % kCompanies])) {
      std::fprintf(stderr, "companies %d and %d lay the buttons out alike\n", k, k + 1);
      return 1;
    }

  std::vector<double> firstChange, firstBaseline;
  if (!measureFirstChanges(firstChange, firstBaseline)) return 1;

  MenuStation s;
  MenuGeralForm* form = logIn(s);
  if (!form || !buttonsMatch(*form, 0, layouts[0])) return 1;
  // The pictures are read by the first paint; the first change has its own
  // figure above.
  paintWindow(*form);
  std::vector<double> change, baseline;
  change.reserve(kChanges);
  baseline.reserve(kChanges);
  if (!measureChanges(*form, layouts, change, baseline)) {
    std::fprintf(stderr, "the company change did not lay the buttons out as the rows say\n");
    return 1;
  }

  const double m = median(change), b = median(baseline);
  const double f = median(firstChange), fb = median(firstBaseline);
  std::printf(
      "%s: company change (%d companies, buttons moved, hidden, shown, hints set, repaint)\n",
      qPrintable(display), kCompanies);
  std::printf("  median %.3f ms over %d changes (%.3f .. %.3f)\n", m, kChanges,
              *std::min_element(change.begin(), change.end()),
              *std::max_element(change.begin(), change.end()));
  std::printf("  same layout from memory (baseline): median %.3f ms\n", b);
  std::printf("  ratio to a 16.7 ms frame: %.4f\n", m / kFrameMs);
  std::printf("  ratio to the baseline: %.2f\n", m / b);
  std::printf("%s: first change after the list fills (pictures still to read), %d fresh windows\n",
              qPrintable(display), kFirstSamples);
  std::printf("  median %.3f ms (%.3f .. %.3f)\n", f,
              *std::min_element(firstChange.begin(), firstChange.end()),
              *std::max_element(firstChange.begin(), firstChange.end()));
  std::printf("  same first layout from memory (baseline): median %.3f ms\n", fb);
  std::printf("  ratio to a 16.7 ms frame: %.4f\n", f / kFrameMs);
  std::printf("  ratio to the baseline: %.2f\n", f / fb);
  printSummary("bench_company_change",
               QStringLiteral("%1 change median of %2 against a 16.7 ms frame")
                   .arg(display)
                   .arg(kChanges),
               1.0 / 16, m / kFrameMs);
  printSummary("bench_company_change",
               QStringLiteral("%1 first change against a 16.7 ms frame").arg(display), 0.5,
               f / kFrameMs);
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
  const qsizetype at = args.indexOf(QStringLiteral("--measure"));
  if (at > 0 || args.contains(QStringLiteral("--first-change")) ||
      args.contains(QStringLiteral("--first-baseline"))) {
    QApplication app(argc, argv);
    if (args.contains(QStringLiteral("--first-change"))) return firstChange(false);
    if (args.contains(QStringLiteral("--first-baseline"))) return firstChange(true);
    return measure(args.value(at + 1));
  }

  // Each display in a process of its own, which starts its samples there.
  QCoreApplication app(argc, argv);
  QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  if (!runOn(QStringLiteral("offscreen"), offscreen)) return 1;
  if (!OwnXvfb::installed()) {
    std::puts("Xvfb: left out (not installed)");
    return 0;
  }
  OwnXvfb xvfb;
  if (!xvfb.start()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  const QProcessEnvironment x11 = xvfb.clientEnvironment(QProcessEnvironment::systemEnvironment());
  return runOn(QStringLiteral("Xvfb"), x11) ? 0 : 1;
}
