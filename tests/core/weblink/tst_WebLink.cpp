// The logo's link to the maker's web page, clicked on the main form: the
// browser and the address that Menu.ini names go to the program starter.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "LoginRows.h"
#include "MenuStation.h"
#include "OnWindows.h"
#include "TestMain.h"
#include "platform/ProgramStarter.h"
#include "station/MenuSettings.h"
#include "weblink/WebLink.h"
#include "widgets/PictureLink.h"

using namespace qs;

namespace {

// What a program file's name ends with.
const QString kProgramSuffix = kOnWindows ? QStringLiteral(".exe") : QString();

void writeSettings(const StationRoot& root, const QByteArray& web) {
  QFile file(root.settingsFile());
  if (!file.open(QIODevice::WriteOnly) || file.write("[Database]\nEngine=sqlite\n" + web) < 0)
    qFatal("cannot write %s", qPrintable(root.settingsFile()));
}

QString startText(const RecordingProgramStarter::Start& s) {
  return QStringLiteral("%1 | %2 | %3").arg(s.folder, s.file, s.arguments.join(" ; "));
}

}  // namespace

class tst_WebLink : public QObject {
  Q_OBJECT

  // Stand-ins for the browsers on a search path of their own, so that no
  // installed browser decides the outcome.
  QTemporaryDir programs_;
  // The search path before: a real program started here finds its
  // libraries on it (on Windows, Qt's DLLs).
  QByteArray systemPath_ = qgetenv("PATH");

 private slots:
  void initTestCase();
  void logoStartsTheBrowser_data();
  void logoStartsTheBrowser();
  void everyClickLoggedInOrNot();
  void theBrowserIsNotGivenTheLogin();
};

void tst_WebLink::initTestCase() {
  QVERIFY(programs_.isValid());
  for (const char* name : {"xdg-open", "navegador"}) {
    QFile program(programs_.filePath(QString::fromLatin1(name) + kProgramSuffix));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\nexit 0\n");
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  qputenv("PATH", QFile::encodeName(programs_.path()));
}

void tst_WebLink::logoStartsTheBrowser_data() {
  QTest::addColumn<QByteArray>("web");   // the [Web] part of Menu.ini
  QTest::addColumn<QString>("started");  // "folder | file | arguments"; empty: nothing
  QTest::addColumn<QString>("message");  // the start of what is shown; empty: nothing
  const QString bin = programs_.path();
  // What the system's default browser is started as: Windows' Explorer of
  // its own folder, which hands the address on; xdg-open from the path.
  const QString system =
      kOnWindows
          ? QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot")) + " | explorer.exe | "
          : bin + " | xdg-open | ";
  QTest::addRow("the browser Web/Browser names")
      << QByteArray(
             "[Web]\nAddress=https://www.exemplo.pt/apoio\nBrowser=/opt/Navegador/navegador\n")
      << "/opt/Navegador | navegador | https://www.exemplo.pt/apoio"
      << "";
  QTest::addRow("a browser by name, from the search path")
      << QByteArray("[Web]\nAddress=http://www.exemplo.pt/\nBrowser=navegador\n")
      << bin + " | navegador" + kProgramSuffix + " | http://www.exemplo.pt/"
      << "";
  QTest::addRow("Web/Browser empty: the system's default browser")
      << QByteArray("[Web]\nAddress=https://www.exemplo.pt/\nBrowser=\n")
      << system + "https://www.exemplo.pt/"
      << "";
  // One address as written, commas and semicolons included; double quotes
  // around it are not part of it.
  QTest::addRow("a comma in the address")
      << QByteArray("[Web]\nAddress=https://www.exemplo.pt/a,b\n")
      << system + "https://www.exemplo.pt/a,b"
      << "";
  QTest::addRow("a semicolon in the address")
      << QByteArray("[Web]\r\nAddress = https://www.exemplo.pt/a;b\r\n")
      << system + "https://www.exemplo.pt/a;b"
      << "";
  QTest::addRow("an address in double quotes")
      << QByteArray("[Web]\nAddress=\"https://www.exemplo.pt/?a=1,2;b=3\"\n")
      << system + "https://www.exemplo.pt/?a=1,2;b=3"
      << "";
  QTest::addRow("nothing set: the maker's page")
      << QByteArray() << system + MenuSettings::defaultWebAddress() << "";
  QTest::addRow("a browser that is not there: nothing said")
      << QByteArray("[Web]\nAddress=https://www.exemplo.pt/\nBrowser=nao-existe\n") << ""
      << "";
  const QString refused = QStringLiteral("O endereço da página na Internet não é válido: ");
  QTest::addRow("file: refused") << QByteArray("[Web]\nAddress=file:///etc/passwd\n") << ""
                                 << refused + "\"file:///etc/passwd\"";
  QTest::addRow("file: on another computer refused")
      << QByteArray("[Web]\nAddress=file://servidor/partilha/programa.exe\n") << ""
      << refused + "\"file://servidor/partilha/programa.exe\"";
  QTest::addRow("ftp: refused") << QByteArray("[Web]\nAddress=ftp://www.exemplo.pt/\n") << ""
                                << refused + "\"ftp://www.exemplo.pt/\"";
  QTest::addRow("a local program refused")
      << QByteArray("[Web]\nAddress=/usr/bin/xterm\n") << "" << refused + "\"/usr/bin/xterm\"";
  QTest::addRow("javascript: refused") << QByteArray("[Web]\nAddress=\"javascript:alert(1)\"\n")
                                       << "" << refused + "\"javascript:alert(1)\"";
  QTest::addRow("an address without a host refused")
      << QByteArray("[Web]\nAddress=https://\n") << "" << refused + "\"https://\"";
}

void tst_WebLink::logoStartsTheBrowser() {
  QFETCH(QByteArray, web);
  QFETCH(QString, started);
  QFETCH(QString, message);
  MenuStation s;
  writeSettings(s.root, web);
  s.start();
  QTest::mouseClick(s.find<PictureLink>("Image7"), Qt::LeftButton);

  QStringList starts;
  for (const RecordingProgramStarter::Start& one : s.starter.starts) starts << startText(one);
  QCOMPARE(starts, started.isEmpty() ? QStringList() : QStringList{started});
  if (message.isEmpty()) {
    QCOMPARE(s.prompter.events, QStringList());
  } else {
    QCOMPARE(s.prompter.events.size(), 2);
    QCOMPARE(s.prompter.events.first(), QStringLiteral("beep"));
    QVERIFY2(s.prompter.messages.first().startsWith(message),
             qPrintable(s.prompter.messages.first()));
  }
}

void tst_WebLink::everyClickLoggedInOrNot() {
  MenuStation s;
  writeSettings(s.root, "[Web]\nAddress=https://www.exemplo.pt/\nBrowser=/opt/navegador\n");
  LoginRows::addCompany(s.db.connection(), LoginRows::company("TESTE", 10, "Alfa"));
  LoginRows::addCredentials(s.db.connection(), "TESTE", 10, "teste_alfa");
  s.start();
  auto* logo = s.find<PictureLink>("Image7");
  s.starter.succeed = false;  // a browser that does not start is not reported
  QTest::mouseClick(logo, Qt::LeftButton);
  s.starter.succeed = true;
  QTest::mouseClick(logo, Qt::LeftButton);
  s.logIn(QStringLiteral("teste"));
  QTest::mouseClick(logo, Qt::LeftButton);

  QStringList starts;
  for (const RecordingProgramStarter::Start& one : s.starter.starts) starts << startText(one);
  QCOMPARE(starts, QStringList(3, QStringLiteral("/opt | navegador | https://www.exemplo.pt/")));
  QCOMPARE(s.prompter.events, QStringList());
}

// The central login's variables reach the suite's modules, never a browser,
// which would hand them on to every page and program it starts.
void tst_WebLink::theBrowserIsNotGivenTheLogin() {
  QTemporaryDir dir;
  const QString browser = dir.filePath(QStringLiteral("navegador") + kProgramSuffix);
  QVERIFY(QFile::copy(QStringLiteral(QS_DEMO_MODULE), browser));
  QVERIFY(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const QString report = dir.filePath(QStringLiteral("report.txt"));
  qputenv("QS_DEMO_MODULE_REPORT", report.toUtf8());
  qputenv("QUILLETSOFT_DB_USER", "menu");
  qputenv("QUILLETSOFT_DB_PASSWORD", "Segredo-do-menu");
  qputenv("QUILLETSOFT_CREDENTIALS_FILE", dir.filePath(QStringLiteral("credentials")).toUtf8());
  qputenv("PATH", systemPath_);
  ProcessStarter starter;
  RecordingPrompter prompter;
  WebLink(QStringLiteral("https://www.exemplo.pt/"), browser).open(starter, prompter);
  for (const char* name : {"QS_DEMO_MODULE_REPORT", "QUILLETSOFT_DB_USER",
                           "QUILLETSOFT_DB_PASSWORD", "QUILLETSOFT_CREDENTIALS_FILE"})
    qunsetenv(name);
  qputenv("PATH", QFile::encodeName(programs_.path()));
  QCOMPARE(prompter.events, QStringList());

  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 30000);
  QFile file(report);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  QCOMPARE(lines.value(2), QStringLiteral("arguments: https://www.exemplo.pt/"));
  QCOMPARE(lines.value(4), QStringLiteral("login variables: "));
}

QS_TEST_MAIN(tst_WebLink)
#include "tst_WebLink.moc"
