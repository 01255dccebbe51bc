// The main window itself: its state after start-up, the two builds, the
// Enter key, the login fields' looks, and a start-up that cannot connect or
// finds a table short of a column.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>
#include <atomic>
#include <thread>

#include "CentralSchema.h"
#include "MenuStation.h"
#include "SampleRows.h"
#include "ShownText.h"
#include "TestMain.h"
#include "alias/AliasFile.h"
#include "app/MenuForms.h"
#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "menu/TFSERVERMenuGeral.h"
#include "schema/CentralTables.h"
#include "schema/VersionUpgradeForm.h"
#include "session/MenuSession.h"
#include "widgets/PictureLink.h"

using namespace qs;
using namespace qs::test;

namespace {

const QColor kCaption(175, 202, 228);
const QColor kHighlight(255, 255, 128);

QVariant scalarVersion(MenuStation& s) {
  Query q(s.db.connection(),
          "SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
  q.open();
  return q.rowCount() == 1 ? q.value(0, "VERSAO") : QVariant();
}

QColor labelColour(MenuStation& s, const char* name) {
  return s.find<QLabel>(name)->palette().color(QPalette::Window);
}

// The colours of a painted picture.
struct PixelCount {
  QHash<QRgb, int> colours;
  int total = 0;
  int reddish = 0;  // clearly more red than green or blue, as red text and its edges are
  int of(QColor c) const { return colours.value(c.rgb()); }
};

PixelCount countPixels(const QImage& image) {
  PixelCount count;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      ++count.colours[p];
      ++count.total;
      if (qRed(p) - std::max(qGreen(p), qBlue(p)) > 60) ++count.reddish;
    }
  return count;
}

void focusAndWait(QWidget* w) {
  w->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), w);
}

// A user who has companies logs in, and nothing happens: no list, no
// buttons, no message beyond the one start-up showed.
void typeUserAndSeeNoCompanies(MenuStation& s) {
  const int messages = int(s.prompter.messages.size());
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  focusAndWait(user);
  QTest::keyClicks(user, "ana");
  QTest::keyClick(user, Qt::Key_Return);
  QVERIFY(s.waitForCompanyList());
  QCOMPARE(s.find<CompanyGrid>("DBGrid1")->model()->rowCount(), 0);
  QCOMPARE(s.visibleButtons(), QStringList{});
  QCOMPARE(s.prompter.messages.size(), messages);
}

}  // namespace

class tst_MenuGeralWindow : public QObject {
  Q_OBJECT

 private slots:
  void designStateBeforeStartup();
  void loginStateAfterStartup();
  void buildsDiffer_data();
  void buildsDiffer();
  void serverNameShownAsItIs_data();
  void serverNameShownAsItIs();
  void keysReachTheFormAfterADialog_data();
  void keysReachTheFormAfterADialog();
  void enterMovesThroughTabOrder();
  void enterWithModifiers_data();
  void enterWithModifiers();
  void passwordShowsPoundSigns();
  void labelsFollowTheFocus();
  void laterActivationChangesNothing();
  void paintedBeforeStartUpWaits();
  void moduloBaseNeverShowsItsHint();
  void calendarColours();
  void logoIsALink();
  void refusedConnectionLeavesWindowWithoutLogin();
  void missingColumnStopsStartup_data();
  void missingColumnStopsStartup();
  void sairClosesAndReleasesTheSession_data();
  void sairClosesAndReleasesTheSession();
  void oldSchemaGoesThroughTheUpgradeToTheLogin_data();
  void oldSchemaGoesThroughTheUpgradeToTheLogin();
};

void tst_MenuGeralWindow::designStateBeforeStartup() {
  MenuStation s;
  s.start();
  // A second window, not shown: the design state of the form.
  MenuStation other(Variant::server());
  TDTVERSAOGERAL schema;
  TFSERVERMenuGeral form(other.root, schema, other.prompter, other.clock, other.starter);
  QCOMPARE(form.windowTitle(), QStringLiteral("Menu, Versão Servidor"));
  QCOMPARE(s.form->size(), QSize(595, 499));
  QVERIFY(s.form->windowFlags() & Qt::FramelessWindowHint);
  for (QToolButton* b : form.controls().moduleButtons) QVERIFY(b->isHidden());
  QVERIFY(form.controls().BotBackup->isHidden());
  QVERIFY(!form.startupDone());
}

void tst_MenuGeralWindow::loginStateAfterStartup() {
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  MenuGeralForm& form = s.start();
  QVERIFY(form.loginReady());
  QCOMPARE(form.windowTitle(), QStringLiteral("Posto de Trabalho"));
  QCOMPARE(s.find<QLabel>("Label_ServerName")->text(), QStringLiteral("SRVTESTE"));
  QCOMPARE(QApplication::focusWidget(), s.find<QLineEdit>("Edit_Utilizador"));
  QCOMPARE(s.find<QLineEdit>("Edit_Utilizador")->text(), QString());
  QCOMPARE(s.find<QLineEdit>("Edit_Password")->text(), QString());
  QCOMPARE(s.find<QDateEdit>("Edit_Data")->date(), s.clock.today());
  QCOMPARE(s.find<CompanyGrid>("DBGrid1")->model()->rowCount(), 0);
  QCOMPARE(s.visibleButtons(), QStringList{});
  QVERIFY(!s.find<QToolButton>("BotBackup")->isVisible());
  QCOMPARE(labelColour(s, "Label101"), kHighlight);
  QCOMPARE(form.session()->loginState().currentUserName, QString());
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 0);
  QVERIFY(s.prompter.events.isEmpty());
}

void tst_MenuGeralWindow::buildsDiffer_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("lookupItem");
  QTest::addRow("workstation") << false << "Posto de Trabalho"
                               << "Localizar Empresa";
  QTest::addRow("server") << true << "Servidor"
                          << "Procurar Empresa";
}

void tst_MenuGeralWindow::buildsDiffer() {
  QFETCH(bool, server);
  QFETCH(QString, caption);
  QFETCH(QString, lookupItem);
  MenuStation s(server ? Variant::server() : Variant::workstation());
  MenuGeralForm& form = s.start();
  QVERIFY(form.loginReady());
  QCOMPARE(form.windowTitle(), caption);
  QCOMPARE(s.find<QAction>("ProcurarEmpresa1")->text(), lookupItem);
  QCOMPARE(s.find<QAction>("ProcurarEmpresa1")->shortcut(), QKeySequence(Qt::Key_Insert));

  auto* serverName = s.find<QLabel>("Label_ServerName");
  QCOMPARE(serverName->text(), QStringLiteral("SRVTESTE"));
  auto* versao = s.find<QLabel>("LabelVersao");
  auto* panel3 = s.find<QWidget>("Panel3");
  if (server) {
    QVERIFY(!versao);
    QVERIFY(!panel3->isAncestorOf(serverName));
    QVERIFY(serverName->mapTo(&form, QPoint(0, serverName->height())).y() >= 490);
  } else {
    QVERIFY(versao);
    QCOMPARE(versao->text(), QStringLiteral("Versão 01.013, PS"));
    QCOMPARE(versao->toolTip(),
             QStringLiteral("Compare a sua versão com a nossa Página na Internet"));
    QCOMPARE(serverName->parentWidget(), panel3);
    QVERIFY(serverName->y() < 40);
  }

  // What both builds share.
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  QCOMPARE(grid->geometry(), QRect(4, 204, 465, 192));
  QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), "Seleccione a Empresa");
  QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Núm."));
  QCOMPARE(grid->columnWidth(0), 335);
  QCOMPARE(grid->columnWidth(1), 95);
  QCOMPARE(s.find<QWidget>("Panel2")->geometry(), QRect(4, 401, 465, 91));
  QCOMPARE(s.find<QToolButton>("BotBackup")->geometry(), QRect(3, 98, 115, 91));
  QCOMPARE(s.find<QToolButton>("BotBackup")->parentWidget(), panel3);
  QCOMPARE(s.find<QWidget>("Image7")->geometry(), QRect(124, 8, 225, 105));
  QCOMPARE(s.find<QToolButton>("BotTerminar")->text(), QStringLiteral("&Sair"));
  QCOMPARE(s.find<QToolButton>("BotEmpresa")->text(), QStringLiteral("&Localizar"));
  for (QToolButton* b : form.controls().moduleButtons) {
    QCOMPARE(b->size(), QSize(40, 38));
    QCOMPARE(b->parentWidget(), s.find<QWidget>("Panel2"));
    QVERIFY(!b->icon().isNull());
    QVERIFY(!b->icon().pixmap(b->iconSize()).isNull());
  }
}

void tst_MenuGeralWindow::serverNameShownAsItIs_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("fits");
  for (bool server : {false, true}) {
    const char* build = server ? "server" : "workstation";
    QTest::addRow("%s/markup", build) << server << "<b>x</b>" << true;
    // 40 characters, the most a station file gives: no font fits them in
    // the label's hundred-odd pixels.
    QTest::addRow("%s/too long", build)
        << server << "SERVIDOR-CENTRAL-CONTABILIDADE-E-FACTUR" << false;
    QTest::addRow("%s/too long, with markup", build)
        << server << "<img src=logo.png>SERVIDOR-CENTRAL-CONTA" << false;
  }
}

// The server name from the station file shows as it is written; one too
// long for its label loses its end, never its start, and the tool tip
// shows it whole.
void tst_MenuGeralWindow::serverNameShownAsItIs() {
  QFETCH(bool, server);
  QFETCH(QString, name);
  QFETCH(bool, fits);
  MenuStation s(server ? Variant::server() : Variant::workstation());
  s.writeStationType((server ? "S" : "P") + name.toUtf8() + "\r\n");
  s.start();
  auto* label = s.find<QLabel>("Label_ServerName");
  const QString shown = shownText(label);
  if (fits) {
    QCOMPARE(shown, name);
    QCOMPARE(shownToolTip(label), QString());
    return;
  }
  QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
  QVERIFY2(shown.size() > 1 && name.startsWith(shown.chopped(1)), qPrintable(shown));
  QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
  QCOMPARE(shownToolTip(label), name);
}

void tst_MenuGeralWindow::keysReachTheFormAfterADialog_data() {
  QTest::addColumn<QString>("dialog");
  QTest::addRow("lookup") << "lookup";
  QTest::addRow("message box") << "message";
}

// Without a window manager nothing gives the window its activation back
// when a dialog over it closes; the form takes it back itself, so what the
// user types next reaches the field that has the focus.
void tst_MenuGeralWindow::keysReachTheFormAfterADialog() {
  QFETCH(QString, dialog);
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  MenuGeralForm& form = s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  focusAndWait(user);
  QTRY_COMPARE(QGuiApplication::focusWindow(), form.windowHandle());

  if (dialog == "lookup") {
    QTimer::singleShot(0, this, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QTest::mouseClick(s.find<QToolButton>("BotEmpresa"), Qt::LeftButton);
  } else {
    // A box of the form's own: an error shown by the guard of a handler.
    QWidget box;
    s.prompter.onMessage = [&] {
      box.show();
      box.activateWindow();
      QTRY_COMPARE(QGuiApplication::focusWindow(), box.windowHandle());
      box.hide();
    };
    s.db.connection().execute("DROP TABLE UTILEMPR");
    QTest::keyClick(user, Qt::Key_Return);  // leaving the field reads the list
    QVERIFY(s.waitForCompanyList());
    QCOMPARE(s.prompter.messages.size(), 1);
  }
  QTRY_COMPARE(QGuiApplication::focusWindow(), form.windowHandle());
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(field);
  const QString before = field->text();
  for (char c : QByteArray("rui")) QTest::keyClick(QGuiApplication::focusWindow(), c);
  QCOMPARE(field->text(), before + "RUI");
}

void tst_MenuGeralWindow::enterMovesThroughTabOrder() {
  MenuStation s;
  s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  auto* password = s.find<QLineEdit>("Edit_Password");
  auto* date = s.find<QDateEdit>("Edit_Data");
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  focusAndWait(user);
  const QList<QWidget*> order{password, date, grid, user};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget() == next || next->isAncestorOf(QApplication::focusWidget()),
             true);
  }
  // The keypad's Enter does the same; other keys reach the field.
  QTest::keyClick(user, Qt::Key_Enter, Qt::KeypadModifier);
  QCOMPARE(QApplication::focusWidget(), password);
  QTest::keyClicks(password, "x1");
  QCOMPARE(password->text(), QStringLiteral("X1"));
  QCOMPARE(user->text(), QString());
}

void tst_MenuGeralWindow::enterWithModifiers_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("moves");
  // Shift with Enter still types a carriage return; Ctrl with Enter types a
  // line feed, which is no Enter for the form.
  QTest::addRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
  QTest::addRow("Shift+keypad Enter")
      << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier) << true;
  QTest::addRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
}

void tst_MenuGeralWindow::enterWithModifiers() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, moves);
  MenuStation s;
  s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  focusAndWait(user);
  QTest::keyClick(user, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(QApplication::focusWidget(),
           moves ? static_cast<QWidget*>(s.find<QLineEdit>("Edit_Password")) : user);
}

void tst_MenuGeralWindow::passwordShowsPoundSigns() {
  MenuStation s;
  s.start();
  auto* password = s.find<QLineEdit>("Edit_Password");
  focusAndWait(password);
  QTest::keyClicks(password, "seGredo9");
  QCOMPARE(password->text(), QStringLiteral("SEGREDO9"));
  QCOMPARE(password->displayText(), QString(8, QChar(0x00A3)));
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  focusAndWait(user);
  QTest::keyClicks(user, "jo");
  QCOMPARE(user->displayText(), QStringLiteral("JO"));
}

void tst_MenuGeralWindow::labelsFollowTheFocus() {
  MenuStation s;
  s.start();
  struct Step {
    const char* field;
    const char* lit;
  };
  for (const Step& step : {Step{"Edit_Password", "Label102"}, Step{"Edit_Data", "Label103"},
                           Step{"Edit_Utilizador", "Label101"}, Step{"DBGrid1", nullptr}}) {
    focusAndWait(s.find<QWidget>(step.field));
    for (const char* label : {"Label101", "Label102", "Label103"})
      QCOMPARE(labelColour(s, label),
               step.lit && qstrcmp(step.lit, label) == 0 ? kHighlight : kCaption);
  }
  QCOMPARE(s.find<QLabel>("Label101")->palette().color(QPalette::WindowText), QColor(0, 64, 128));
}

// The window is on the screen, painted, before start-up does what may keep
// it waiting, however early an activation comes: here another program
// holds the alias file's lock, which the workstation's start-up takes to
// write the central alias again. That program lets go once it has seen the
// window painted (or after a few seconds), and says which it was.
void tst_MenuGeralWindow::paintedBeforeStartUpWaits() {
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  // An alias of another server, which start-up must write again.
  AliasFile(s.root.aliasFile())
      .replaceAlias({"QVXGERAL",
                     "MSSQL",
                     {"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192", "SERVER NAME=OUTRO",
                      "USER NAME=QVX_ADM"}});
  std::atomic<bool> painted = false;
  std::atomic<bool> sawPainted = false;
  std::atomic<bool> locked = false;
  std::thread other([&] {
    QLockFile lock(s.root.aliasFile() + QStringLiteral(".lock"));
    if (!lock.tryLock(5000)) return;
    locked = true;
    for (int i = 0; i < 300 && !painted; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sawPainted = painted.load();
  });
  // However the test ends, the other program ends first.
  struct Joined {
    std::thread& thread;
    std::atomic<bool>& painted;
    ~Joined() {
      painted = true;
      if (thread.joinable()) thread.join();
    }
  } joined{other, painted};
  QTRY_VERIFY(locked);
  struct FirstPaint : QObject {
    std::atomic<bool>* painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) *painted = true;
      return false;
    }
  } firstPaint;
  firstPaint.painted = &painted;
  MenuForms forms = MenuForms::create(s.variant, s.root, s.prompter, s.clock, s.starter);
  // The user field, painted with the rest of the login form.
  forms.form->findChild<QLineEdit*>(QStringLiteral("Edit_Utilizador"))
      ->installEventFilter(&firstPaint);
  // An activation before any frame, as an X server gives it before it has
  // shown the window: nothing starts yet.
  forms.form->FormActivate();
  QCoreApplication::processEvents();
  QVERIFY(!forms.form->startupDone());
  QVERIFY(!forms.form->session());
  forms.form->show();
  const bool started = QTest::qWaitFor([&] { return forms.form->startupDone(); }, 15000);
  if (other.joinable()) other.join();
  QVERIFY(started);
  QVERIFY2(sawPainted, "start-up waited before the window was painted");
  QVERIFY(forms.form->loginReady());
  QVERIFY(AliasFile(s.root.aliasFile())
              .find(QStringLiteral("QVXGERAL"))
              ->params.contains(QStringLiteral("SERVER NAME=SRVTESTE")));
  forms.form.reset();
}

void tst_MenuGeralWindow::laterActivationChangesNothing() {
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  QTest::keyClicks(user, "ana");
  s.form->FormActivate();
  QCoreApplication::processEvents();
  QCOMPARE(user->text(), QStringLiteral("ANA"));
  QCOMPARE(QApplication::focusWidget(), user);
  QVERIFY(s.prompter.events.isEmpty());
}

void tst_MenuGeralWindow::moduloBaseNeverShowsItsHint() {
  MenuStation s;
  s.start();
  for (QToolButton* b : s.form->controls().moduleButtons) {
    b->setToolTip("Dica de " + b->objectName());
    b->show();
  }
  auto tooltipOf = [&](const char* name) {
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("stuck");
    auto* button = s.find<QToolButton>(name);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QCOMPARE(tooltipOf("BotContab"), QStringLiteral("Dica de BotContab"));
  QCOMPARE(tooltipOf("BotModuloBase"), QString());
  QCOMPARE(s.find<QToolButton>("BotModuloBase")->toolTip(),
           QStringLiteral("Dica de BotModuloBase"));
}

void tst_MenuGeralWindow::calendarColours() {
  MenuStation s;
  s.start();
  auto* date = s.find<QDateEdit>("Edit_Data");
  QVERIFY(date->calendarPopup());
  // Opened as a user opens it, by its arrow: the colours must be there when
  // it shows.
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
  QCalendarWidget* calendar = date->calendarWidget();
  QTRY_VERIFY(calendar->isVisible());

  // The title is teal wherever its buttons leave it.
  auto* title = calendar->findChild<QWidget*>("qt_calendar_navigationbar");
  QVERIFY(title);
  const PixelCount titlePixels = countPixels(title->grab().toImage());
  QVERIFY2(titlePixels.of(QColor(0, 128, 128)) * 2 > titlePixels.total,
           qPrintable(QString::number(titlePixels.of(QColor(0, 128, 128)))));

  // Every day, weekends too, is written in the dark blue text colour: none
  // in red, and the text is there to be seen.
  auto* days = calendar->findChild<QAbstractItemView*>("qt_calendar_calendarview");
  QVERIFY(days);
  const PixelCount dayPixels = countPixels(days->viewport()->grab().toImage());
  QCOMPARE(dayPixels.reddish, 0);
  QVERIFY(dayPixels.of(QColor(0, 64, 128)) > 0);

  QTest::keyClick(calendar, Qt::Key_Escape);
  QVERIFY(date->displayFormat().contains("yyyy"));
}

void tst_MenuGeralWindow::logoIsALink() {
  MenuStation s;
  s.start();
  auto* logo = s.find<PictureLink>("Image7");
  QVERIFY(logo);
  QCOMPARE(logo->toolTip(), QStringLiteral("Click aqui, para consultar a nossa página"));
  QCOMPARE(logo->cursor().shape(), Qt::PointingHandCursor);
  QSignalSpy clicks(logo, &PictureLink::clicked);
  QTest::mouseClick(logo, Qt::RightButton);
  QCOMPARE(clicks.size(), 0);
  QTest::mouseClick(logo, Qt::LeftButton);
  QTest::mouseClick(logo, Qt::LeftButton);
  QCOMPARE(clicks.size(), 2);  // every click, logged in or not
}

void tst_MenuGeralWindow::refusedConnectionLeavesWindowWithoutLogin() {
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  s.writeStationType("PNOSERVER\r\n");  // a server whose database file does not exist
  MenuGeralForm& form = s.start();
  QVERIFY(!form.loginReady());
  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY(!s.prompter.messages.first().isEmpty());
  QCOMPARE(s.prompter.errors, s.prompter.messages);  // shown as an error
  QVERIFY(form.isVisible());
  QVERIFY(!form.terminationRequested());
  // No start-up date was taken; the field shows today's all the same.
  QCOMPARE(s.find<QDateEdit>("Edit_Data")->date(), s.clock.today());

  // Without the login handlers, leaving the user field does nothing.
  typeUserAndSeeNoCompanies(s);
  // The lookup has no list to show.
  QTimer::singleShot(0, this, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  QTest::mouseClick(s.find<QToolButton>("BotEmpresa"), Qt::LeftButton);
  QVERIFY(!QApplication::activeModalWidget());

  QTest::mouseClick(s.find<QToolButton>("BotTerminar"), Qt::LeftButton);
  QVERIFY(!form.isVisible());
  // A start that never reached the login ends in failure.
  QCOMPARE(form.exitCode(), MenuGeralForm::kRefusedExitCode);
}

void tst_MenuGeralWindow::missingColumnStopsStartup_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QStringList>("dropped");
  QTest::addColumn<QString>("version");  // of the version row: no upgrade runs
  QTest::addRow("EMPRESAS without WEBSITE")
      << "EMPRESAS" << QStringList{"WEBSITE"} << CentralSchema::version(10);
  QStringList added;  // every column an upgrade step adds to UTILEMPR
  for (const ColumnDef& c : central::utilempr().columns)
    if (c.sinceStep > 0) added << c.name;
  QTest::addRow("UTILEMPR as at 01.000") << "UTILEMPR" << added << CentralSchema::version(9);
}

// A database whose version row says it is up to date while a table lacks
// columns the menu reads never reaches the login.
void tst_MenuGeralWindow::missingColumnStopsStartup() {
  QFETCH(QString, table);
  QFETCH(QStringList, dropped);
  QFETCH(QString, version);
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  for (const QString& column : dropped)
    s.db.connection().execute("ALTER TABLE " + table + " DROP COLUMN " + column);
  s.db.connection().execute(
      "UPDATE ACTUAL_VERSAO SET VERSAO = :V WHERE EMPRESA = 9999 AND PROGRAMA = 'MENUGER'",
      {{"V", version}});
  MenuGeralForm& form = s.start();
  QVERIFY(!form.loginReady());
  QCOMPARE(s.prompter.messages.size(), 1);
  const QString error = s.prompter.messages.first();
  QVERIFY2(std::any_of(dropped.begin(), dropped.end(),
                       [&](const QString& c) { return error.contains(c, Qt::CaseInsensitive); }),
           qPrintable(error));
  QVERIFY(!form.session()->login());

  typeUserAndSeeNoCompanies(s);  // no user gets in
}

void tst_MenuGeralWindow::sairClosesAndReleasesTheSession_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<bool>("released");
  QTest::addRow("workstation releases its session") << false << true;
  QTest::addRow("server keeps the default one") << true << false;
}

void tst_MenuGeralWindow::sairClosesAndReleasesTheSession() {
  QFETCH(bool, server);
  QFETCH(bool, released);
  MenuStation s(server ? Variant::server() : Variant::workstation());
  MenuGeralForm& form = s.start();
  QVERIFY(form.session() && form.session()->connection());
  QTest::mouseClick(s.find<QToolButton>("BotTerminar"), Qt::LeftButton);
  QVERIFY(!form.isVisible());
  QCOMPARE(form.exitCode(), 0);
  QCOMPARE(form.session() == nullptr, released);
  if (!released) QVERIFY(form.session()->login());
  // The schema module outlives the window's session: it must not keep the
  // closed connection.
  QCOMPARE(s.schema->connection() == nullptr, released);

  // Shown again (a script may), the fields move without a session to use.
  form.show();
  focusAndWait(s.find<QWidget>("Edit_Utilizador"));
  focusAndWait(s.find<QWidget>("Edit_Password"));
  QVERIFY(s.prompter.events.isEmpty());
}

// The central database is still at "01.000": start-up shows the upgrade form
// over the window, which runs every step and waits in its finished display to
// be closed. Closed then, the window reaches its login. Closed while the form
// is up, the window ends its start-up without a login and lets go of its
// session; the upgrade is whole all the same.
void tst_MenuGeralWindow::oldSchemaGoesThroughTheUpgradeToTheLogin_data() {
  QTest::addColumn<bool>("closeWindowFirst");
  QTest::addRow("upgrade form closed: the login") << false;
  QTest::addRow("window closed during start-up") << true;
}

void tst_MenuGeralWindow::oldSchemaGoesThroughTheUpgradeToTheLogin() {
  QFETCH(bool, closeWindowFirst);
  MenuStation s(Variant::workstation(), 0);
  QCOMPARE(scalarVersion(s), QVariant("01.000"));
  QString upgradeShown;
  QTimer user;
  connect(&user, &QTimer::timeout, this, [&] {
    auto* upgrade = qobject_cast<VersionUpgradeForm*>(QApplication::activeModalWidget());
    auto* finished = upgrade ? upgrade->findChild<QLabel*>("LabelVersao") : nullptr;
    if (!finished || !finished->isVisible()) return;
    upgradeShown = QString::fromLatin1(upgrade->metaObject()->className()) + ' ' + finished->text();
    if (closeWindowFirst) s.form->close();
    upgrade->close();
  });
  user.start(20);
  MenuGeralForm& form = s.start();
  user.stop();

  QCOMPARE(upgradeShown, QStringLiteral("qs::TGERFVERSAOPS 01.009"));
  QVERIFY(form.startupDone());
  QCOMPARE(scalarVersion(s), QVariant("01.009"));
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  QVERIFY(s.prompter.events.isEmpty());
  if (closeWindowFirst) {
    QVERIFY(!form.isVisible());
    QVERIFY(!form.loginReady());
    QVERIFY(!form.session());  // and with it the login
    QVERIFY(!s.schema->connection());
  } else {
    QVERIFY(form.loginReady());
    QVERIFY(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == s.find<QLineEdit>("Edit_Utilizador"); }));
  }
}

QS_TEST_MAIN(tst_MenuGeralWindow)
#include "tst_MenuGeralWindow.moc"
