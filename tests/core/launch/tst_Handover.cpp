// The handover record a launch leaves in PARAMUTIL, on SQLite and PostgreSQL.
#include <QTest>

#include <QRegularExpression>

#include "AreaLines.h"
#include "LaunchStation.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

// One click: the button, who is logged in, in which company, on which date,
// and the answer to the other-year question should it come.
struct Click {
  QString button;
  QString user;
  int company;
  QDate day = LaunchStation::startupDate();
  bool goOn = true;
  QString password = QStringLiteral("SEGREDO");
};
using Clicks = QVector<Click>;

const QStringList kEngines{"sqlite", "postgresql"};

// One row per engine, its column "engine".
void addEngineRows() {
  QTest::addColumn<QString>("engine");
  for (const QString& engine : kEngines) QTest::addRow("%s", qPrintable(engine)) << engine;
}

QString missingCompanyShown(int company) {
  return "message: " + Handover::missingCompanyMessage(company);
}

// APLICACAO of every PARAMUTIL row, as another program reads them.
QStringList applicationsStored(LaunchStation& s) {
  auto other = s.db.openAnother();
  Query rows(*other, "SELECT APLICACAO FROM PARAMUTIL ORDER BY APLICACAO");
  rows.open();
  QStringList keys;
  for (int row = 0; row < rows.rowCount(); ++row) keys << rows.value(row, "APLICACAO").toString();
  return keys;
}

}  // namespace

Q_DECLARE_METATYPE(Click)

class TestHandover : public QObject {
  Q_OBJECT

 private slots:
  void launchesLeaveTheirRows_data();
  void launchesLeaveTheirRows();
  void oldRowsWithAnEmptyUserOrCompanyGoToo_data();
  void oldRowsWithAnEmptyUserOrCompanyGoToo();
  void aFailedInsertLeavesNoRowAndStartsNothing_data();
  void aFailedInsertLeavesNoRowAndStartsNothing();
  void aMissingColumnStopsTheLaunchBeforeAnyChange_data();
  void aMissingColumnStopsTheLaunchBeforeAnyChange();
  void aServerBlindToCaseLeavesOtherRowsAlone_data();
  void aServerBlindToCaseLeavesOtherRowsAlone();
  void theStepAloneHandsOnTheRowItRead_data();
  void theStepAloneHandsOnTheRowItRead();
  void aClickReadsThisComputersRowsTwice_data();
  void aClickReadsThisComputersRowsTwice();
};

void TestHandover::launchesLeaveTheirRows_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QStringList>("oldRows");  // COMP|UTIL|EMPNRO|APLICACAO
  QTest::addColumn<Clicks>("clicks");
  QTest::addColumn<QStringList>("rows");     // PARAMUTIL afterwards
  QTest::addColumn<QStringList>("events");   // what the user saw
  QTest::addColumn<QStringList>("started");  // files started, in order

  const QString today = "2026|2026-12-18 00:00|SEGREDO";
  for (const QString& engine : kEngines) {
    auto row = [&](const char* name) -> QTestData& {
      return QTest::addRow("%s: %s", qPrintable(engine), name);
    };

    row("base then billing share one row, the last one")
        << engine << QStringList{}
        << Clicks{{"BotModuloBase", "ANA", 1}, {"BotFacturacao", "RUI", 2}}
        << QStringList{"PC-TESTE|RUI|2|FACTURACAO|" + today} << QStringList{}
        << QStringList{"Nucleus.exe", "Billing.exe"};
    row("two modules, two rows") << engine << QStringList{}
                                 << Clicks{{"BotContab", "ANA", 1}, {"BotStocks", "ANA", 1}}
                                 << QStringList{"PC-TESTE|ANA|1|CONTAB|" + today,
                                                "PC-TESTE|ANA|1|STOCKS|" + today}
                                 << QStringList{} << QStringList{"Ledger.exe", "Inventory.exe"};
    row("a second user replaces the first")
        << engine << QStringList{} << Clicks{{"BotStocks", "ANA", 2}, {"BotStocks", "RUI", 2}}
        << QStringList{"PC-TESTE|RUI|2|STOCKS|" + today} << QStringList{}
        << QStringList{"Inventory.exe", "Inventory.exe"};
    row("every old row of this computer and key goes; others stay")
        << engine
        << QStringList{"PC-TESTE|JOSE|3|CONTAB", "PC-TESTE|RUI|2|CONTAB", "PC-TESTE|ANA|1|STOCKS",
                       "OUTRO-PC|ANA|1|CONTAB",  "pc-teste|ANA|1|CONTAB", "PC-TESTE|ANA|1|contab"}
        << Clicks{{"BotContab", "ANA", 1}}
        << QStringList{"OUTRO-PC|ANA|1|CONTAB|2025|2025-06-01 00:00|VELHA",
                       "PC-TESTE|ANA|1|CONTAB|" + today,
                       "PC-TESTE|ANA|1|STOCKS|2025|2025-06-01 00:00|VELHA",
                       "PC-TESTE|ANA|1|contab|2025|2025-06-01 00:00|VELHA",
                       "pc-teste|ANA|1|CONTAB|2025|2025-06-01 00:00|VELHA"}
        << QStringList{} << QStringList{"Ledger.exe"};
    row("another year, Yes: that year and that date")
        << engine << QStringList{} << Clicks{{"BotContab", "ANA", 1, QDate(2025, 3, 4), true}}
        << QStringList{"PC-TESTE|ANA|1|CONTAB|2025|2025-03-04 00:00|SEGREDO"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{"Ledger.exe"};
    row("another year, No: the old row gone, none new")
        << engine << QStringList{"PC-TESTE|ANA|1|CONTAB", "PC-TESTE|ANA|1|STOCKS"}
        << Clicks{{"BotContab", "ANA", 1, QDate(2027, 1, 2), false}}
        << QStringList{"PC-TESTE|ANA|1|STOCKS|2025|2025-06-01 00:00|VELHA"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{};
    row("a date a century away keeps its century")
        << engine << QStringList{} << Clicks{{"BotContab", "ANA", 1, QDate(1926, 12, 18), true}}
        << QStringList{"PC-TESTE|ANA|1|CONTAB|1926|1926-12-18 00:00|SEGREDO"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{"Ledger.exe"};
    row("a missing company: message, nothing written, nothing started")
        << engine << QStringList{"PC-TESTE|ANA|1|CONTAB"}
        << Clicks{{"BotContab", "ANA", 99, QDate(2025, 1, 1)}} << QStringList{}
        << QStringList{"beep", missingCompanyShown(99)} << QStringList{};
    row("long user and password cut to 10 and 15")
        << engine << QStringList{}
        << Clicks{{"BotContab", "MARIAJOAQUINA", 1, LaunchStation::startupDate(), true,
                   "PALAVRAPASSEMUITOLONGA"}}
        << QStringList{"PC-TESTE|MARIAJOAQU|1|CONTAB|2026|2026-12-18 00:00|PALAVRAPASSEMUI"}
        << QStringList{} << QStringList{"Ledger.exe"};
  }
}

void TestHandover::launchesLeaveTheirRows() {
  QFETCH(QString, engine);
  QFETCH(QStringList, oldRows);
  QFETCH(Clicks, clicks);
  QFETCH(QStringList, rows);
  QFETCH(QStringList, events);
  QFETCH(QStringList, started);
  QS_REQUIRE_ENGINE(engine);

  LaunchStation s(engine);
  for (const QString& old : oldRows) {
    const QStringList f = old.split('|');
    s.addHandoverRow(f[0], f[1], f[2].toInt(), f[3]);
  }
  s.open();
  std::optional<LaunchResult> last;
  for (const Click& c : clicks) {
    s.choose(c.user == "ANA" || c.user == "RUI" ? c.user : QStringLiteral("ANA"), c.company);
    s.prompter.answers.enqueue(c.goOn);
    last = s.click(c.button, {c.user, c.password, c.day});
    QVERIFY(last);
  }

  QCOMPARE(s.handoverRows(), rows);
  QCOMPARE(s.prompter.events, events);
  QStringList files;
  for (const RecordingProgramStarter::Start& start : s.starter.starts) files << start.file;
  QCOMPARE(files, started);
  // The last click came to a start when every click started its module.
  QCOMPARE(*last == LaunchResult::Started, started.size() == clicks.size());
  QVERIFY(!s.launch->handover().query().hasPendingChanges());
  // EMPRESAS stays on the company the last click looked for, when it has it.
  if (clicks.last().company != 99)
    QCOMPARE(s.login->companies().integer("EMPNRO"), clicks.last().company);
}

void TestHandover::oldRowsWithAnEmptyUserOrCompanyGoToo_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QVariant>("user");
  QTest::addColumn<QVariant>("company");
  for (const QString& engine : kEngines) {
    const QByteArray e = engine.toUtf8();
    QTest::addRow("%s: NULL user", e.data()) << engine << QVariant() << QVariant(3);
    QTest::addRow("%s: empty user", e.data()) << engine << QVariant("") << QVariant(3);
    QTest::addRow("%s: NULL company", e.data()) << engine << QVariant("JOSE") << QVariant();
    QTest::addRow("%s: both NULL", e.data()) << engine << QVariant() << QVariant();
  }
}

// Rows left by other programs or by hand, as this computer's rows of the
// key: they go like any other, and the module reads the new row alone.
void TestHandover::oldRowsWithAnEmptyUserOrCompanyGoToo() {
  QFETCH(QString, engine);
  QFETCH(QVariant, user);
  QFETCH(QVariant, company);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  s.db.connection().execute(
      "INSERT INTO PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO) "
      "VALUES ('PC-TESTE', :U, :E, 'CONTAB', '2025')",
      {{"U", user}, {"E", company}});
  s.open();
  s.choose("ANA", 1);
  QVERIFY(s.click("BotContab"));
  QCOMPARE(s.handoverRows(), QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"});
}

void TestHandover::aFailedInsertLeavesNoRowAndStartsNothing_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("trigger");  // makes the insert of the new row fail
  QTest::addColumn<QString>("error");    // a part of the error's own text

  QTest::addRow("sqlite: a rejected row")
      << "sqlite"
      << "CREATE TRIGGER RECUSA AFTER INSERT ON PARAMUTIL "
         "BEGIN SELECT RAISE(ABORT, 'linha recusada pelo servidor'); END"
      << "linha recusada pelo servidor";
  const QString pgFunction =
      "CREATE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %1; RETURN NEW; "
      "END $$; CREATE TRIGGER recusa AFTER INSERT ON PARAMUTIL FOR EACH ROW EXECUTE FUNCTION "
      "recusa()";
  QTest::addRow("postgresql: a rejected row")
      << "postgresql" << pgFunction.arg("RAISE EXCEPTION 'linha recusada pelo servidor'")
      << "linha recusada pelo servidor";
  // The row is in the table when the connection drops: only the transaction
  // keeps it from staying.
  QTest::addRow("postgresql: the connection drops")
      << "postgresql" << pgFunction.arg("PERFORM pg_terminate_backend(pg_backend_pid())")
      << "terminat";
}

void TestHandover::aFailedInsertLeavesNoRowAndStartsNothing() {
  QFETCH(QString, engine);
  QFETCH(QString, trigger);
  QFETCH(QString, error);
  QS_REQUIRE_ENGINE(engine);

  LaunchStation s(engine);
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.addHandoverRow("PC-TESTE", "ANA", 1, "STOCKS");
  s.db.connection().executeBatch(trigger);
  const QByteArray aliasesBefore = s.aliasFileBytes();
  s.open();
  s.choose("ANA", 1);

  QVERIFY(!s.click("BotContab"));
  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY2(s.prompter.messages.first().contains(error, Qt::CaseInsensitive),
           qPrintable(s.prompter.messages.first()));
  QVERIFY(s.starter.starts.isEmpty());
  // The old row's deletion was applied before; the new row was rolled back.
  QCOMPARE(applicationsStored(s), QStringList{"STOCKS"});
  // The aliases come before the row, all of them in one save: they point
  // at the company's databases whatever the row's fate.
  QVERIFY(aliasesBefore.isEmpty());
  QCOMPARE(s.aliases(),
           (QStringList{"QVXGESVENDAS=QVXGESVENDAS@SRVFACT1", "CONTAB01=CONTAB01@SRVCONTAB1",
                        "FACTURA01=FACTURA01@SRVFACT1", "SALARIOS01=SALARIOS01@SRVSAL1",
                        "TPXSALSTANDARD=TPXSALSTANDARD@SRVSAL1", "ESPECIF0101=ESPECIF0101@SRVESP1A",
                        "ESPECIF0201=ESPECIF0201@SRVESP2A"}));
}

void TestHandover::aMissingColumnStopsTheLaunchBeforeAnyChange_data() { addEngineRows(); }

// A PARAMUTIL without the password column fails when the launch opens it,
// with the database's error naming the column, before this computer's old
// row is deleted.
void TestHandover::aMissingColumnStopsTheLaunchBeforeAnyChange() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  s.addHandoverRow("PC-TESTE", "ANA", 1, "CONTAB");
  s.db.connection().execute("ALTER TABLE PARAMUTIL DROP COLUMN PASSWOR");
  s.open();
  s.choose("ANA", 1);

  QVERIFY(!s.click("BotContab"));
  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY2(s.prompter.messages.first().contains("PASSWOR", Qt::CaseInsensitive),
           qPrintable(s.prompter.messages.first()));
  QVERIFY(s.starter.starts.isEmpty());
  QCOMPARE(applicationsStored(s), QStringList{"CONTAB"});
}

void TestHandover::aServerBlindToCaseLeavesOtherRowsAlone_data() { addEngineRows(); }

// A server whose collation ignores letter case (SQL Server's usual one)
// answers the query of this computer's rows with another computer's whose
// name differs in case only, and with rows of a key that does: the menu
// compares both itself, so those rows stay.
void TestHandover::aServerBlindToCaseLeavesOtherRowsAlone() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  Connection& c = s.db.connection();
  if (engine == "sqlite") {
    c.execute("DROP TABLE PARAMUTIL");
    c.execute(
        "CREATE TABLE PARAMUTIL (COMP_NAME VARCHAR(30) COLLATE NOCASE, UTIL VARCHAR(10), "
        "EMPNRO INTEGER, APLICACAO VARCHAR(40) COLLATE NOCASE, ANO VARCHAR(4), DATA DATETIME, "
        "PASSWOR VARCHAR(15))");
  } else {
    c.execute(
        "CREATE COLLATION qs_ci (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false)");
    for (const char* column : {"COMP_NAME VARCHAR(30)", "APLICACAO VARCHAR(40)"}) {
      const QString text = QString::fromLatin1(column);
      c.execute(QStringLiteral("ALTER TABLE PARAMUTIL ALTER COLUMN %1 TYPE %2 COLLATE qs_ci")
                    .arg(text.section(' ', 0, 0), text.section(' ', 1)));
    }
  }
  // The server's own comparison is blind to case.
  Query blind(c, "SELECT COMP_NAME FROM PARAMUTIL WHERE COMP_NAME = 'pc-teste'");
  s.addHandoverRow("PC-TESTE", "JOSE", 3, "CONTAB");
  s.addHandoverRow("pc-teste", "ANA", 1, "CONTAB");
  s.addHandoverRow("Pc-Teste", "RUI", 2, "STOCKS");
  s.addHandoverRow("PC-TESTE", "ANA", 1, "contab");
  blind.open();
  QCOMPARE(blind.rowCount(), 4);
  s.open();
  s.choose("ANA", 1);
  QCOMPARE(s.click("BotContab"), std::optional(LaunchResult::Started));
  QCOMPARE(s.handoverRows(), (QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO",
                                          "PC-TESTE|ANA|1|contab|2025|2025-06-01 00:00|VELHA",
                                          "Pc-Teste|RUI|2|STOCKS|2025|2025-06-01 00:00|VELHA",
                                          "pc-teste|ANA|1|CONTAB|2025|2025-06-01 00:00|VELHA"}));
}

void TestHandover::theStepAloneHandsOnTheRowItRead_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("company");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<int>("step");        // StepResult
  QTest::addColumn<QString>("server");  // MTBDCONTAB of the row handed on; empty: no row
  QTest::addColumn<QStringList>("events");
  for (const QString& engine : kEngines) {
    const QByteArray e = engine.toUtf8();
    QTest::addRow("%s: found", e.data()) << engine << 1 << LaunchStation::startupDate()
                                         << int(StepResult::Done) << "SRVNOVO" << QStringList{};
    QTest::addRow("%s: missing", e.data())
        << engine << 99 << LaunchStation::startupDate() << int(StepResult::Stopped) << ""
        << QStringList{"beep", missingCompanyShown(99)};
    QTest::addRow("%s: another year, not confirmed", e.data())
        << engine << 2 << QDate(2025, 1, 1) << int(StepResult::Cancelled) << "SRVCONTAB2"
        << QStringList{"question: " + Handover::otherYearQuestion()};
  }
}

// The handover step without the rest of a launch: given a request, it
// deletes the old row, answers what it found with the company's row as
// stored now (another program changed it after EMPRESAS was read), and
// writes the new row for the company of the row it is given.
void TestHandover::theStepAloneHandsOnTheRowItRead() {
  QFETCH(QString, engine);
  QFETCH(int, company);
  QFETCH(QDate, day);
  QFETCH(int, step);
  QFETCH(QString, server);
  QFETCH(QStringList, events);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.addHandoverRow("PC-TESTE", "RUI", 2, "STOCKS");
  CachedQuery companies(s.db.connection(), central::empresasSelect(false), central::empresas(),
                        central::empresasUpdates(false));
  companies.open();
  s.db.openAnother()->execute("UPDATE EMPRESAS SET MTBDCONTAB = 'SRVNOVO' WHERE EMPNRO = 1");
  RecordingPrompter prompter;
  prompter.answers.enqueue(false);
  Handover handover(s.db.connection(), companies, "PC-TESTE", 2026, prompter);
  const LaunchRequest request{*ModuleCatalogue::byButton("BotContab"),
                              LaunchStation::fields("ANA", day),
                              Record({"EMPRESA", "GESTVENDAS"}, {company, "S"})};

  const HandoverResult found = handover.prepare(request);
  QCOMPARE(int(found.step), step);
  QCOMPARE(prompter.events, events);
  const QString stays = "PC-TESTE|RUI|2|STOCKS|2025|2025-06-01 00:00|VELHA";
  QCOMPARE(s.handoverRows(), QStringList{stays});
  if (server.isEmpty()) {
    QVERIFY(found.company.isEmpty());
    return;
  }
  QCOMPARE(found.company.integer("EMPNRO"), company);
  QCOMPARE(found.company.text("MTBDCONTAB"), server);
  if (found.step != StepResult::Done) return;
  handover.GravaParamUtil(request, found.company);
  QCOMPARE(s.handoverRows(),
           (QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO", stays}));
  QVERIFY(!handover.query().hasPendingChanges());
}

void TestHandover::aClickReadsThisComputersRowsTwice_data() { addEngineRows(); }

// This computer's rows are read for the deletions, and once more inside the
// insert's turn, where another menu of this computer may have written one:
// never again in between.
void TestHandover::aClickReadsThisComputersRowsTwice() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.open();
  s.choose("ANA", 1);
  QStringList reads;
  {
    const AreaLines statements(QStringLiteral("qs.db"), true);
    QCOMPARE(s.click("BotContab"), std::optional(LaunchResult::Started));
    reads = statements.lines.filter(QRegularExpression("^SELECT PARAMUTIL "));
  }
  QCOMPARE(reads.size(), 2);
  QCOMPARE(s.handoverRows(), QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"});
}

QS_TEST_GUILESS_MAIN(TestHandover)
#include "tst_Handover.moc"
