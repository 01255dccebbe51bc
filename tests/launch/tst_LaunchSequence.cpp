// What a launch starts, the update step's place in it, the start failures
// it shows, and one real start of the demo module.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "DemoStationMaker.h"
#include "FixedClock.h"
#include "LaunchStation.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "launch/ReportingProgramStarter.h"
#include "modules/ModuleCatalogue.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

using namespace qs;

class TestLaunchSequence : public QObject {
  Q_OBJECT

 private slots:
  void startsTheModuleFromItsFolder_data();
  void startsTheModuleFromItsFolder();
  void updateStepRunsFourthAndDoesNotDecide_data();
  void updateStepRunsFourthAndDoesNotDecide();
  void aStartFailureIsShownNamingTheFile_data();
  void aStartFailureIsShownNamingTheFile();
  void theDemoModuleReadsTheRowItsClickWrote_data();
  void theDemoModuleReadsTheRowItsClickWrote();
};

void TestLaunchSequence::startsTheModuleFromItsFolder_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("folder");  // below the station root
  QTest::addColumn<QString>("file");

  QTest::addRow("report designer") << "BotReport"
                                   << "Programas/Layouts"
                                   << "Layouts.exe";
  QTest::addRow("accounting") << "BotContab"
                              << "Programas"
                              << "Ledger.exe";
  QTest::addRow("a graphics module") << "BotCachecois"
                                     << "Programas"
                                     << "Scarves.exe";
}

// Clicks the same button twice and expects two identical starts, so nothing about the first click
// may block or alter the second.
void TestLaunchSequence::startsTheModuleFromItsFolder() {
  QFETCH(QString, button);
  QFETCH(QString, folder);
  QFETCH(QString, file);

  LaunchStation s;
  s.open();
  s.choose("ANA", 1);
  // A second click starts a second instance.
  QVERIFY(s.click(button));
  QVERIFY(s.click(button));

  QCOMPARE(s.starter.starts.size(), 2);
  for (const RecordingProgramStarter::Start& start : s.starter.starts) {
    // The folder column is relative, so it is joined to the station root: "Programas/Layouts" must
    // come out as that folder below root.path().
    QCOMPARE(start.folder, QDir(s.root.path()).filePath(folder));
    QCOMPARE(start.file, file);
    QCOMPARE(start.arguments, QStringList());
  }
  // The pointer is dereferenced unchecked, so each button named in the data rows must exist in the
  // catalogue.
  const Module& module = *ModuleCatalogue::byButton(button);
  QCOMPARE(s.state.applicationKey, module.applicationKey);
  QCOMPARE(s.state.updateCode, module.updateCode);
  // The update step runs once per click, so the expected list is the module's update code repeated
  // twice.
  QCOMPARE(s.updates, QStringList(2, module.updateCode));
  QVERIFY(s.prompter.events.isEmpty());
}

void TestLaunchSequence::updateStepRunsFourthAndDoesNotDecide_data() {
  QTest::addColumn<bool>("fails");   // the update leaves the failure flag at 1
  QTest::addColumn<bool>("throws");  // the update raises a file error
  QTest::addColumn<int>("starts");
  QTest::addColumn<QStringList>("rows");  // afterwards

  // The row left by an earlier launch on the same computer: another user, company 2 and year 2025.
  // It differs from the new row in enough fields to show whether the handover step replaced it.
  const QString old = "PC-TESTE|RUI|2|CONTAB|2025|2025-06-01 00:00|VELHA";
  QTest::addRow("an update that did its job")
      << false << false << 1 << QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"};
  QTest::addRow("a failed copy: the module starts all the same")
      << true << false << 1 << QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"};
  // The exception leaves the click before the handover step, so nothing starts and the old row is
  // still there afterwards.
  QTest::addRow("an error in the update ends the click") << false << true << 0 << QStringList{old};
}

// Looks at the launch from inside the update step, through the onUpdate callback, and again after
// the click, to pin both what is done before the update and what depends on its outcome.
void TestLaunchSequence::updateStepRunsFourthAndDoesNotDecide() {
  QFETCH(bool, fails);
  QFETCH(bool, throws);
  QFETCH(int, starts);
  QFETCH(QStringList, rows);

  LaunchStation s;
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.open();
  s.choose("ANA", 1);
  QString keyAtUpdate;
  QStringList rowsAtUpdate;
  // The callback takes its snapshot before it sets the flag or throws, so the comparisons on
  // keyAtUpdate and rowsAtUpdate hold for the three data rows alike. It captures locals by
  // reference and must therefore not be called after this function returns.
  s.onUpdate = [&](const QString&) {
    keyAtUpdate = s.state.applicationKey;
    rowsAtUpdate = s.handoverRows();
    if (fails) s.state.launchFailureFlag = 1;
    if (throws) throw DbError(DbError::Kind::Data, "Erro ao criar o ficheiro Ledger.exe");
  };

  // The DbError must be caught within the click, which then returns false. A failure flag of 1
  // still gives true.
  QCOMPARE(s.click("BotContab"), !throws);
  QCOMPARE(s.updates, QStringList{"CONTA"});
  // Steps 2 and 3 have named the module; the handover step has not begun.
  QCOMPARE(keyAtUpdate, QStringLiteral("CONTAB"));
  QCOMPARE(rowsAtUpdate, QStringList{"PC-TESTE|RUI|2|CONTAB|2025|2025-06-01 00:00|VELHA"});
  QCOMPARE(s.starter.starts.size(), starts);
  QCOMPARE(s.handoverRows(), rows);
  // The error's text is shown as it was thrown, with nothing added. The failed copy, which sets
  // just the flag, shows no message here.
  QCOMPARE(s.prompter.messages,
           throws ? QStringList{"Erro ao criar o ficheiro Ledger.exe"} : QStringList{});
}

void TestLaunchSequence::aStartFailureIsShownNamingTheFile_data() {
  QTest::addColumn<bool>("exists");  // a copy of a program that ends at once
  QTest::addColumn<bool>("executable");
  QTest::addColumn<bool>("folder");      // the name is a folder
  QTest::addColumn<QString>("message");  // after the path; empty: none

  QTest::addRow("a program that starts") << true << true << false << "";
  QTest::addRow("no such file") << false << false << false << "o ficheiro não existe.";
  QTest::addRow("not executable") << true << false << false << "o ficheiro não é executável.";
  QTest::addRow("a folder") << false << false << true << "é uma pasta, não um programa.";
}

// Puts a program, a folder or nothing at one path and compares both the result of start() and the
// text shown to the user.
void TestLaunchSequence::aStartFailureIsShownNamingTheFile() {
  QFETCH(bool, exists);
  QFETCH(bool, executable);
  QFETCH(bool, folder);
  QFETCH(QString, message);

  QTemporaryDir dir;
  const QString path = dir.filePath("Ledger.exe");
  // At most one of folder and exists may be true in a data row: QFile::copy refuses a destination
  // that is already there.
  if (folder) QVERIFY(QDir().mkpath(path));
  if (exists) {
    // If no "true" program is found on the search path, the copy fails and the test stops here.
    QVERIFY(QFile::copy(QStandardPaths::findExecutable("true"), path));
    // setPermissions replaces the whole set, so the execute bits that came with the copy are gone
    // unless ExeOwner is added back.
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(path, p));
  }

  ProcessStarter processes;
  RecordingPrompter prompter;
  ReportingProgramStarter starter(processes, prompter);
  // An empty message column means success: start() returns true and nothing is shown. Otherwise it
  // returns false, and the text is the fixed opening, the native path, a colon and the reason, as
  // in "...Ledger.exe: o ficheiro não existe."
  QCOMPARE(starter.start(dir.path(), "Ledger.exe", {}), message.isEmpty());
  QCOMPARE(prompter.messages, message.isEmpty()
                                  ? QStringList{}
                                  : QStringList{"Não foi possível iniciar o programa " +
                                                QDir::toNativeSeparators(path) + ": " + message});
}

void TestLaunchSequence::theDemoModuleReadsTheRowItsClickWrote_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("folder");  // below the station root
  QTest::addColumn<QString>("row");     // the module's own, as it shows it

  QTest::addRow("accounting") << "BotContab"
                              << "Ledger.exe"
                              << "Programas"
                              << "» ANA | company 1 | CONTAB | 2026 | 2026-12-18";
  QTest::addRow("report designer") << "BotReport"
                                   << "Layouts.exe"
                                   << "Programas/Layouts"
                                   << "» ANA | company 1 | REPORTS | 2026 | 2026-12-18";
}

// Runs the whole path with a real child process. What the module saw is known through the report
// file it writes, since it shares no objects with this test.
void TestLaunchSequence::theDemoModuleReadsTheRowItsClickWrote() {
  QFETCH(QString, button);
  QFETCH(QString, program);
  QFETCH(QString, folder);
  QFETCH(QString, row);

  QTemporaryDir dir;
  const StationRoot root(dir.filePath("station"));
  DemoStationMaker(root.path(), QStringLiteral(QS_DEMO_MODULE)).make();
  auto connection = DemoStationMaker::openCentral(root);
  {
    // The schema is brought up from its stored version before the login reads the database. The
    // block ends the schema module's life before LoginSequence takes over the same connection.
    SchemaModule schema;
    schema.setConnection(connection.get());
    FixedClock clock;
    QCOMPARE(SchemaUpgrade(schema, clock).run(schema.readStoredVersion(), "DEMOSRV"),
             SchemaUpgrade::Result::Completed);
  }

  LoginState state;
  state.setStartupDate(QDate(2026, 12, 18));
  // The login steps are made in the order of a user's session: open, list the companies of ANA,
  // find company 1, then change to it. The expected rows carry "company 1" for that reason.
  LoginSequence login(*connection, state, false);
  login.openForLogin();
  login.openCompanyListFor("ANA");
  QVERIFY(login.companyList().locate({"EMPRESA"}, {1}));
  login.companyChange("ANA");
  AliasProvisioner aliases(AliasFile(root.aliasFile()), true);
  RecordingPrompter prompter;
  ProcessStarter processes;
  ReportingProgramStarter starter(processes, prompter);
  LaunchSequence launch(login, DemoStationMaker::kComputerName, root, aliases, prompter, starter);

  // The module finds its station from its own folder, as one started by the
  // menu on a real station does.
  const QString report = dir.filePath("report.txt");
  // A child process inherits the environment as it is when started, so both variables must be
  // settled before run().
  qputenv("QS_DEMO_MODULE_REPORT", report.toUtf8());
  qunsetenv("QUILLETSOFT_ROOT");
  // The result is kept instead of checked at once: QVERIFY returns from the function on failure,
  // which would leave the report variable set for the next data row.
  const bool started =
      launch.run(*ModuleCatalogue::byButton(button), {"ANA", "SEGREDO", QDate(2026, 12, 18)});
  qunsetenv("QS_DEMO_MODULE_REPORT");
  QVERIFY(started);
  QVERIFY(prompter.events.isEmpty());

  // The module runs on its own after the start, so the test polls for its report for up to 30
  // seconds.
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 30000);
  QFile file(report);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  // value() gives an empty string for an index past the end, so a short report fails the
  // comparison instead of going out of range.
  QCOMPARE(lines.value(0), "program: " + program);
  // Both sides are made canonical, because the temporary folder may be reached through a symbolic
  // link and the two programs may then spell it differently.
  QCOMPARE(QDir(lines.value(1).mid(QStringLiteral("folder: ").size())).canonicalPath(),
           QDir(QDir(root.path()).filePath(folder)).canonicalPath());
  // Nothing after the label means the module was started without arguments.
  QCOMPARE(lines.value(2), QStringLiteral("arguments: "));
  QVERIFY2(lines.contains(row), qPrintable(lines.join('\n')));
  // The password given to the launch must not turn up anywhere in the report, whichever row or
  // line it might be in.
  QVERIFY(!lines.join('\n').contains("SEGREDO"));
}

QS_TEST_GUILESS_MAIN(TestLaunchSequence)
#include "tst_LaunchSequence.moc"
