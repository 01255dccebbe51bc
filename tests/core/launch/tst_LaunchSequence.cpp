// What a launch starts, the update step's place in it, the start failures
// it shows, and one real start of the demo module.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "AreaLines.h"
#include "DemoStationMaker.h"
#include "FixedClock.h"
#include "LaunchStation.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "launch/ReportingProgramStarter.h"
#include "log/SecretGuard.h"
#include "modules/ModuleCatalogue.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

using namespace qs;

class TestLaunchSequence : public QObject {
  Q_OBJECT

 private slots:
  void startsTheModuleFromItsFolder_data();
  void startsTheModuleFromItsFolder();
  void eachStepsResultDecides_data();
  void eachStepsResultDecides();
  void aStartFailureIsShownNamingTheFile_data();
  void aStartFailureIsShownNamingTheFile();
  void theDemoModuleReadsTheRowItsClickWrote_data();
  void theDemoModuleReadsTheRowItsClickWrote();
  void aRefusedHandoverRowShowsNoPassword_data();
  void aRefusedHandoverRowShowsNoPassword();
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
    QCOMPARE(start.folder, QDir(s.root.path()).filePath(folder));
    QCOMPARE(start.file, file);
    QCOMPARE(start.arguments, QStringList());
  }
  // The click's module reached each step: the update step was given its
  // code, the handover row names its key.
  const Module& module = *ModuleCatalogue::byButton(button);
  QCOMPARE(s.updates, QStringList(2, module.updateCode));
  QCOMPARE(s.handoverRows(), QStringList{"PC-TESTE|ANA|1|" + module.applicationKey +
                                         "|2026|2026-12-18 00:00|SEGREDO"});
  QVERIFY(s.prompter.events.isEmpty());
}

// Each step's result: whether the module starts and what the user is shown.
// The update step comes fourth, the handover row is written after it.
void TestLaunchSequence::eachStepsResultDecides_data() {
  QTest::addColumn<QString>("update");  // what the update step does
  QTest::addColumn<int>("company");
  QTest::addColumn<bool>("otherYear");    // a working date of another year, not confirmed
  QTest::addColumn<bool>("startFails");   // the starter cannot start the program
  QTest::addColumn<QString>("result");    // what the click came to; "error": none
  QTest::addColumn<int>("starts");        // tried
  QTest::addColumn<QStringList>("rows");  // afterwards
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<QString>("logged");  // the launch's last line; empty: none but the start

  const QStringList old{"PC-TESTE|RUI|2|CONTAB|2025|2025-06-01 00:00|VELHA"};
  const QStringList written{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"};
  const QStringList none;
  QTest::addRow("an update that did its job")
      << "done" << 1 << false << false << "Started" << 1 << written << none << "";
  QTest::addRow("a failed copy: the module starts all the same")
      << "done, copy failed" << 1 << false << false << "Started" << 1 << written << none << "";
  QTest::addRow("a cancelled copy ends the click quietly")
      << "cancelled" << 1 << false << false << "Cancelled" << 0 << old << none
      << "CONTAB não iniciado: cancelado pelo utilizador";
  QTest::addRow("an update that stopped ends the click")
      << "stopped" << 1 << false << false << "Stopped" << 0 << old << none << "CONTAB não iniciado";
  // The error guard logs the error with its class.
  QTest::addRow("an error in the update ends the click")
      << "error" << 1 << false << false << "error" << 0 << old
      << QStringList{"error: Erro ao criar o ficheiro Ledger.exe"}
      << "CONTAB não iniciado: Erro ao criar o ficheiro Ledger.exe";
  // The handover step deletes the old row before it finds out.
  QTest::addRow("a company EMPRESAS lacks: told, nothing started")
      << "done" << 99 << false << false << "Stopped" << 0 << none
      << QStringList{"beep", "message: " + Handover::missingCompanyMessage(99)}
      << "CONTAB não iniciado";
  QTest::addRow("another year not confirmed: nothing started")
      << "done" << 1 << true << false << "Cancelled" << 0 << none
      << QStringList{"question: " + Handover::otherYearQuestion()}
      << "CONTAB não iniciado: cancelado pelo utilizador";
  QTest::addRow("a program that cannot start")
      << "done" << 1 << false << true << "Stopped" << 1 << written << none << "CONTAB não iniciado";
}

void TestLaunchSequence::eachStepsResultDecides() {
  QFETCH(QString, update);
  QFETCH(int, company);
  QFETCH(bool, otherYear);
  QFETCH(bool, startFails);
  QFETCH(QString, result);
  QFETCH(int, starts);
  QFETCH(QStringList, rows);
  QFETCH(QStringList, events);
  QFETCH(QString, logged);

  LaunchStation s;
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.open();
  s.choose("ANA", company);
  s.starter.succeed = !startFails;
  if (otherYear) s.prompter.answers.enqueue(false);
  QString keyAtUpdate;
  QStringList rowsAtUpdate;
  s.onUpdate = [&](const Module& module) {
    keyAtUpdate = module.applicationKey;
    rowsAtUpdate = s.handoverRows();
    if (update == "error")
      throw DbError(DbError::Kind::Data, "Erro ao criar o ficheiro Ledger.exe");
    // A copy that found no program: the update has told the user and goes on.
    if (update == "done, copy failed") return UpdateResult{StepResult::Done, StepResult::Stopped};
    return UpdateResult{update == "cancelled" ? StepResult::Cancelled
                        : update == "stopped" ? StepResult::Stopped
                                              : StepResult::Done,
                        std::nullopt};
  };

  const QDate day = otherYear ? QDate(2025, 12, 18) : LaunchStation::startupDate();
  const AreaLines lines(QStringLiteral("qs.launch"));
  const std::optional<LaunchResult> clicked =
      s.click("BotContab", LaunchStation::fields("ANA", day));
  const QString came = !clicked                            ? "error"
                       : *clicked == LaunchResult::Started ? "Started"
                       : *clicked == LaunchResult::Stopped ? "Stopped"
                                                           : "Cancelled";
  QCOMPARE(came, result);
  QCOMPARE(s.updates, QStringList{"CONTA"});
  // The update step was handed the module; the handover step has not begun.
  QCOMPARE(keyAtUpdate, QStringLiteral("CONTAB"));
  QCOMPARE(rowsAtUpdate, QStringList{"PC-TESTE|RUI|2|CONTAB|2025|2025-06-01 00:00|VELHA"});
  QCOMPARE(s.starter.starts.size(), starts);
  QCOMPARE(s.handoverRows(), rows);
  QCOMPARE(s.prompter.events, events);
  // The click's own line and, when the module did not start, what the click
  // came to.
  const QStringList named =
      lines.lines.filter(QRegularExpression(QStringLiteral("^CONTAB (não|\\(BotContabClick\\))")));
  QVERIFY2(!named.isEmpty(), qPrintable(lines.lines.join('\n')));
  QCOMPARE(named.size() > 1 ? named.last() : QString(), logged);
  // The user's No is a refusal, at warning.
  if (otherYear)
    QCOMPARE(lines.warnings, QStringList{"não iniciado: o ano 2025 não foi confirmado"});
}

void TestLaunchSequence::aStartFailureIsShownNamingTheFile_data() {
  QTest::addColumn<bool>("exists");  // a copy of a program that ends at once
  QTest::addColumn<bool>("executable");
  QTest::addColumn<bool>("folder");      // the name is a folder
  QTest::addColumn<QString>("message");  // after the path; empty: none; *: the system's

  // Windows says itself why a file does not start (a file that is not a
  // program is one that is not executable there).
  QTest::addRow("a program that starts") << true << true << false << "";
  QTest::addRow("no such file") << false << false << false
                                << (kOnWindows ? qt_error_string(2) : "o ficheiro não existe.");
  QTest::addRow("not executable") << true << false << false
                                  << (kOnWindows ? QStringLiteral("*")
                                                 : "o ficheiro não é executável.");
  QTest::addRow("a folder") << false << false << true << "é uma pasta, não um programa.";
}

void TestLaunchSequence::aStartFailureIsShownNamingTheFile() {
  QFETCH(bool, exists);
  QFETCH(bool, executable);
  QFETCH(bool, folder);
  QFETCH(QString, message);

  QTemporaryDir dir;
  const QString path = dir.filePath("Ledger.exe");
  if (folder) QVERIFY(QDir().mkpath(path));
  if (exists && kOnWindows && !executable) {
    QFile text(path);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a program\r\n");
  } else if (exists) {
    QVERIFY(QFile::copy(kOnWindows ? QStringLiteral("C:/windows/system32/hostname.exe")
                                   : QStandardPaths::findExecutable("true"),
                        path));
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(path, p));
  }

  ProcessStarter processes;
  RecordingPrompter prompter;
  ReportingProgramStarter starter(processes, prompter);
  QCOMPARE(starter.start(dir.path(), "Ledger.exe", {}), message.isEmpty());
  const QString named =
      "Não foi possível iniciar o programa " + QDir::toNativeSeparators(path) + ": ";
  if (message == QLatin1String("*")) {
    // The system's own text, whatever its language: there is one, and it
    // fills in what it names.
    QCOMPARE(prompter.messages.size(), 1);
    QVERIFY2(prompter.messages[0].startsWith(named) &&
                 prompter.messages[0].size() > named.size() + 1 &&
                 !prompter.messages[0].contains(QLatin1String("%1")),
             qPrintable(prompter.messages[0]));
  } else {
    QCOMPARE(prompter.messages, message.isEmpty() ? QStringList{} : QStringList{named + message});
  }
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
  // Every other module the same way: its own file from its own folder, a
  // real program in its place (on Windows through the shell).
  for (const Module& module : ModuleCatalogue::all()) {
    if (module.button == QLatin1String("BotContab") || module.button == QLatin1String("BotReport"))
      continue;
    QTest::addRow("%s", qPrintable(module.button))
        << module.button << module.startedFile
        << (module.folder == ModuleFolder::Layouts ? "Programas/Layouts" : "Programas")
        << "» ANA | company 1 | " + module.applicationKey + " | 2026 | 2026-12-18";
  }
}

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
    SchemaModule schema;
    schema.setConnection(connection.get());
    FixedClock clock;
    QCOMPARE(SchemaUpgrade(schema, clock).run(schema.readStoredVersion(), "DEMOSRV"),
             SchemaUpgrade::Result::Completed);
  }

  LoginState state;
  state.setStartupDate(QDate(2026, 12, 18));
  LoginSequence login(*connection, state, false);
  login.openForLogin();
  login.openCompanyListFor("ANA");
  QVERIFY(login.companyList().locate({"EMPRESA"}, {1}));
  login.companyChange("ANA");
  AliasProvisioner aliases(AliasFile(root.aliasFile()), true);
  RecordingPrompter prompter;
  ProcessStarter processes;
  ReportingProgramStarter starter(processes, prompter);
  LaunchSequence launch(Handover(*connection, login.companies(), DemoStationMaker::kComputerName,
                                 state.startupYear, prompter),
                        CompanyAliases(aliases, *connection), root, starter);

  // The module is told the menu's station root, whatever the menu's own
  // environment says, and keeps the central login's variables.
  const QString report = dir.filePath("report.txt");
  qputenv("QS_DEMO_MODULE_REPORT", report.toUtf8());
  qputenv("QUILLETSOFT_ROOT", dir.filePath("another-station").toUtf8());
  qputenv("QUILLETSOFT_DB_USER", "menu");
  const LaunchResult result = launch.run({*ModuleCatalogue::byButton(button),
                                          {"ANA", "SEGREDO", QDate(2026, 12, 18)},
                                          login.companyList().currentRecord()});
  qunsetenv("QS_DEMO_MODULE_REPORT");
  qunsetenv("QUILLETSOFT_ROOT");
  qunsetenv("QUILLETSOFT_DB_USER");
  QCOMPARE(result, LaunchResult::Started);
  QVERIFY(prompter.events.isEmpty());

  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 30000);
  QFile file(report);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  QCOMPARE(lines.value(0), "program: " + program);
  QCOMPARE(QDir(lines.value(1).mid(QStringLiteral("folder: ").size())).canonicalPath(),
           QDir(QDir(root.path()).filePath(folder)).canonicalPath());
  QCOMPARE(lines.value(2), QStringLiteral("arguments: "));
  QCOMPARE(lines.value(3), "root: " + QDir::toNativeSeparators(root.path()));
  QCOMPARE(lines.value(4), QStringLiteral("login variables: QUILLETSOFT_DB_USER"));
  QVERIFY2(lines.contains(row), qPrintable(lines.join('\n')));
  QVERIFY(!lines.join('\n').contains("SEGREDO"));
}

// The server refuses the handover row, and its words name the row's values,
// the password the user typed among them: the error box and the log keep
// them out, whatever the password (one that is a digit also found in the
// row, the user's own name), and the click's own lines stay as they are.
void TestLaunchSequence::aRefusedHandoverRowShowsNoPassword_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("password");
  QTest::addRow("sqlite, a distinctive password") << "sqlite"
                                                  << "Zq9-Secret-7";
  QTest::addRow("postgresql, a distinctive password") << "postgresql"
                                                      << "Zq9-Secret-7";
  QTest::addRow("postgresql, the password 1, company 1") << "postgresql"
                                                         << "1";
  QTest::addRow("postgresql, the user's own name") << "postgresql"
                                                   << "ANA";
}

void TestLaunchSequence::aRefusedHandoverRowShowsNoPassword() {
  QFETCH(QString, engine);
  QFETCH(QString, password);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  // PostgreSQL names the refused row in the error's detail; SQLite only
  // what the trigger says.
  s.db.connection().execute(
      engine == "postgresql"
          ? QStringLiteral("ALTER TABLE PARAMUTIL ADD CONSTRAINT recusa CHECK (EMPNRO < 0)")
          : QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON PARAMUTIL BEGIN "
                           "SELECT RAISE(ABORT, 'linha recusada'); END"));
  s.open();
  s.choose("ANA", 1);
  const AreaLines lines(QStringLiteral("qs.launch"));
  QVERIFY(!s.click("BotContab", {"ANA", password, LaunchStation::startupDate()}));

  QCOMPARE(s.prompter.errors.size(), 1);
  const QString box = s.prompter.errors.first();
  if (engine == "postgresql") {
    QVERIFY2(box.contains(QStringLiteral("Failing row contains (…)")), qPrintable(box));
    QVERIFY2(!box.contains("PC-TESTE, ANA, 1"), qPrintable(box));
  } else {
    QVERIFY2(box.contains("linha recusada"), qPrintable(box));
  }
  if (password.size() > 3) QVERIFY2(!box.contains(password), qPrintable(box));
  QCOMPARE(lines.lines.first(), QStringLiteral("CONTAB (BotContabClick): aplicação CONTAB, "
                                               "utilizador ANA, empresa 1, ano 2026"));
  QCOMPARE(lines.lines.last(), "CONTAB não iniciado: " + box);
  // The password typed for this click is kept out of what comes in from
  // now on, quoted alone as short ones are found.
  QCOMPARE(SecretGuard::program().cleaned('"' + password + '"'), QStringLiteral("\"***\""));
}

QS_TEST_GUILESS_MAIN(TestLaunchSequence)
#include "tst_LaunchSequence.moc"
