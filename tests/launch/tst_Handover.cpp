// The handover record a launch leaves in PARAMUTIL, on SQLite and PostgreSQL.
#include <QTest>

#include "LaunchStation.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/Query.h"

using namespace qs;

namespace {

// One click: the button, who is logged in, in which company, on which date,
// and the answer to the other-year question should it come.
struct Click {
  QString button;
  QString user;
  int company;
  QDate day = LaunchStation::startupDate();
  // Used just when the launch asks its question, which happens when the year of day differs from
  // the start-up year.
  bool goOn = true;
  QString password = QStringLiteral("SEGREDO");
};
using Clicks = QVector<Click>;

const QStringList kEngines{"sqlite", "postgresql"};

// Builds the event text as the recording prompter writes it, with its "message: " prefix.
QString missingCompanyShown(int company) {
  return "message: " + Handover::missingCompanyMessage(company);
}

// APLICACAO of every PARAMUTIL row, as another program reads them.
QStringList applicationsStored(LaunchStation& s) {
  // A second connection sees committed rows alone, and it still works after a test has made the
  // server drop the station's own connection.
  auto other = s.db.openAnother();
  Query rows(*other, "SELECT APLICACAO FROM PARAMUTIL ORDER BY APLICACAO");
  rows.open();
  QStringList keys;
  for (int row = 0; row < rows.rowCount(); ++row) keys << rows.value(row, "APLICACAO").toString();
  return keys;
}

}  // namespace

// Lets QVector<Click> be a test data column, since Qt derives the vector's metatype from that of
// its element. It must stand at global scope, before the first addColumn<Clicks>().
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
};

// Each case runs once per engine with the same expected rows, so both databases must store,
// compare and format the values alike.
void TestHandover::launchesLeaveTheirRows_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QStringList>("oldRows");  // COMP|UTIL|EMPNRO|APLICACAO
  QTest::addColumn<Clicks>("clicks");
  QTest::addColumn<QStringList>("rows");     // PARAMUTIL afterwards
  QTest::addColumn<QStringList>("events");   // what the user saw
  QTest::addColumn<QStringList>("started");  // files started, in order

  const QString today = "2026|2026-12-18 00:00|SEGREDO";
  for (const QString& engine : kEngines) {
    // Puts the engine in front of the name, so that a failure shows which database it came from
    // and row names stay unique.
    auto row = [&](const char* name) -> QTestData& {
      return QTest::addRow("%s: %s", qPrintable(engine), name);
    };

    // Both buttons write under the key FACTURACAO, so the second launch removes the row of the
    // first, although user and company differ. Both programs are started all the same.
    row("base then billing share one row, the last one")
        << engine << QStringList{}
        << Clicks{{"BotModuloBase", "ANA", 1}, {"BotFacturacao", "RUI", 2}}
        << QStringList{"PC-TESTE|RUI|2|FACTURACAO|" + today} << QStringList{}
        << QStringList{"Nucleus.exe", "Billing.exe"};
    // Old rows are matched by key as well as by computer, so the STOCKS launch leaves the CONTAB
    // row alone.
    row("two modules, two rows") << engine << QStringList{}
                                 << Clicks{{"BotContab", "ANA", 1}, {"BotStocks", "ANA", 1}}
                                 << QStringList{"PC-TESTE|ANA|1|CONTAB|" + today,
                                                "PC-TESTE|ANA|1|STOCKS|" + today}
                                 << QStringList{} << QStringList{"Ledger.exe", "Inventory.exe"};
    // The user plays no part in the match: RUI's launch removes the row that ANA's launch left for
    // the same key.
    row("a second user replaces the first")
        << engine << QStringList{} << Clicks{{"BotStocks", "ANA", 2}, {"BotStocks", "RUI", 2}}
        << QStringList{"PC-TESTE|RUI|2|STOCKS|" + today} << QStringList{}
        << QStringList{"Inventory.exe", "Inventory.exe"};
    // The two PC-TESTE rows with CONTAB go, whatever their user and company. The match is exact
    // and case-sensitive on both engines, so "pc-teste" and "contab" count as another computer and
    // another key.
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
    // The click is dated 2025 and start-up was in 2026, so the question comes. After a Yes, both
    // ANO and DATA follow the date of the click, not the start-up date.
    row("another year, Yes: that year and that date")
        << engine << QStringList{} << Clicks{{"BotContab", "ANA", 1, QDate(2025, 3, 4), true}}
        << QStringList{"PC-TESTE|ANA|1|CONTAB|2025|2025-03-04 00:00|SEGREDO"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{"Ledger.exe"};
    // The old CONTAB row is gone even though the answer was No, so the deletion doesn't depend on
    // the answer. The STOCKS row has another key and stays.
    row("another year, No: the old row gone, none new")
        << engine << QStringList{"PC-TESTE|ANA|1|CONTAB", "PC-TESTE|ANA|1|STOCKS"}
        << Clicks{{"BotContab", "ANA", 1, QDate(2027, 1, 2), false}}
        << QStringList{"PC-TESTE|ANA|1|STOCKS|2025|2025-06-01 00:00|VELHA"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{};
    // 1926 and 2026 end in the same two digits, so a year shortened to two digits anywhere on the
    // way would bring no question or store the wrong century.
    row("a date a century away keeps its century")
        << engine << QStringList{} << Clicks{{"BotContab", "ANA", 1, QDate(1926, 12, 18), true}}
        << QStringList{"PC-TESTE|ANA|1|CONTAB|1926|1926-12-18 00:00|SEGREDO"}
        << QStringList{"question: " + Handover::otherYearQuestion()} << QStringList{"Ledger.exe"};
    // The date is in another year too, yet no question is expected: the company is looked up
    // before the year is compared. The old CONTAB row is deleted here as well, which is why no
    // rows are left.
    row("a missing company: message, nothing written, nothing started")
        << engine << QStringList{"PC-TESTE|ANA|1|CONTAB"}
        << Clicks{{"BotContab", "ANA", 99, QDate(2025, 1, 1)}} << QStringList{}
        << QStringList{"beep", missingCompanyShown(99)} << QStringList{};
    // MARIAJOAQUINA has 13 letters and keeps 10; the password has 22 and keeps 15. Cutting them
    // first matters on PostgreSQL, which rejects text too long for its column, while SQLite would
    // store it whole.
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
  for (const Click& c : clicks) {
    // A user without companies can't be chosen, as choose() would abort. For the long name ANA
    // logs in instead, and just the launch fields carry the name under test.
    s.choose(c.user == "ANA" || c.user == "RUI" ? c.user : QStringLiteral("ANA"), c.company);
    // The answer must be waiting before the click, because the question is asked while click()
    // runs.
    s.prompter.answers.enqueue(c.goOn);
    // A No or a missing company still returns a result; an empty one would mean that an error had
    // escaped to the guard.
    QVERIFY(s.click(c.button, {c.user, c.password, c.day}));
  }

  QCOMPARE(s.handoverRows(), rows);
  QCOMPARE(s.prompter.events, events);
  QStringList files;
  for (const RecordingProgramStarter::Start& start : s.starter.starts) files << start.file;
  QCOMPARE(files, started);
  // The flag is 0 when each click started a program. In the No and missing-company cases one click
  // started nothing, so it must be 1.
  QCOMPARE(s.state.launchFailureFlag, started.size() == clicks.size() ? 0 : 1);
  // An edit left pending in the handover query could be written by a later launch.
  QVERIFY(!s.launch->handover().query().hasPendingChanges());
  // EMPRESAS stays on the company the last click looked for, when it has it.
  if (clicks.last().company != 99)
    QCOMPARE(s.login->companies().integer("EMPNRO"), clicks.last().company);
}

// In SQL a comparison with NULL is never true, so a deletion that looked for the old user or
// company by value would miss these rows. The empty string is a case of its own, as it is not
// NULL.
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
  // Written as plain SQL because addHandoverRow() takes the company as an int and can't pass NULL.
  // DATA and PASSWOR are left out of the row as well.
  s.db.connection().execute(
      "INSERT INTO PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO) "
      "VALUES ('PC-TESTE', :U, :E, 'CONTAB', '2025')",
      {{"U", user}, {"E", company}});
  s.open();
  s.choose("ANA", 1);
  QVERIFY(s.click("BotContab"));
  // An old row that survived would be a second entry in this list.
  QCOMPARE(s.handoverRows(), QStringList{"PC-TESTE|ANA|1|CONTAB|2026|2026-12-18 00:00|SEGREDO"});
}

// The triggers fire after the insert, so the new row has reached the table when the failure comes
// and must be undone, not merely refused.
void TestHandover::aFailedInsertLeavesNoRowAndStartsNothing_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("trigger");  // makes the insert of the new row fail
  QTest::addColumn<QString>("error");    // a part of the error's own text

  QTest::addRow("sqlite: a rejected row")
      << "sqlite"
      << "CREATE TRIGGER RECUSA AFTER INSERT ON PARAMUTIL "
         "BEGIN SELECT RAISE(ABORT, 'linha recusada pelo servidor'); END"
      << "linha recusada pelo servidor";
  // The %1 takes the statement that causes the failure. PL/pgSQL demands a RETURN even though the
  // value is ignored for an AFTER trigger.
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
  // The first row is an old one that this launch replaces; the second has another key and must
  // outlive the failure.
  s.addHandoverRow("PC-TESTE", "RUI", 2, "CONTAB");
  s.addHandoverRow("PC-TESTE", "ANA", 1, "STOCKS");
  // The trigger goes in after the two old rows, which it would otherwise reject. The PostgreSQL
  // text holds two statements, hence a batch.
  s.db.connection().executeBatch(trigger);
  // Taken before the launch, so that the empty result checked below proves the aliases came from
  // this click.
  const QByteArray aliasesBefore = s.aliasFileBytes();
  s.open();
  s.choose("ANA", 1);

  // No result means the error left the launch and was shown by the guard, which accounts for the
  // single message.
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
  // Company 1 gives the ending 01. QVXGESVENDAS shares the billing server with FACTURA01, and
  // TPXSALSTANDARD the salary server with SALARIOS01. Each database is named like its alias, as
  // the station leaves the name columns empty. The order is that of the file.
  QCOMPARE(s.aliases(),
           (QStringList{"QVXGESVENDAS=QVXGESVENDAS@SRVFACT1", "CONTAB01=CONTAB01@SRVCONTAB1",
                        "FACTURA01=FACTURA01@SRVFACT1", "SALARIOS01=SALARIOS01@SRVSAL1",
                        "TPXSALSTANDARD=TPXSALSTANDARD@SRVSAL1", "ESPECIF0101=ESPECIF0101@SRVESP1A",
                        "ESPECIF0201=ESPECIF0201@SRVESP2A"}));
}

void TestHandover::aMissingColumnStopsTheLaunchBeforeAnyChange_data() {
  QTest::addColumn<QString>("engine");
  for (const QString& engine : kEngines) QTest::addRow("%s", qPrintable(engine)) << engine;
}

// A PARAMUTIL without the password column fails when the launch opens it,
// with the database's error naming the column, before this computer's old
// row is deleted.
void TestHandover::aMissingColumnStopsTheLaunchBeforeAnyChange() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  // The row has to be added while the column still exists, because addHandoverRow() fills PASSWOR.
  s.addHandoverRow("PC-TESTE", "ANA", 1, "CONTAB");
  s.db.connection().execute("ALTER TABLE PARAMUTIL DROP COLUMN PASSWOR");
  // Runs outside the error guard, so this step must succeed without the column; the failure is
  // expected at the click.
  s.open();
  s.choose("ANA", 1);

  QVERIFY(!s.click("BotContab"));
  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY2(s.prompter.messages.first().contains("PASSWOR", Qt::CaseInsensitive),
           qPrintable(s.prompter.messages.first()));
  QVERIFY(s.starter.starts.isEmpty());
  // Reads APLICACAO alone, since handoverRows() also asks for the column that was dropped. The old
  // row must still be there: the launch failed before its deletion.
  QCOMPARE(applicationsStored(s), QStringList{"CONTAB"});
}

// No window is needed, as the prompter and the program starter just record, so the test can run
// without a display.
QS_TEST_GUILESS_MAIN(TestHandover)
#include "tst_Handover.moc"
