// The schema upgrade on real central databases, on SQLite and PostgreSQL: what
// each step adds and sets, which steps a stored version runs, a failing step,
// and two programs upgrading one database at the same time.
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>

#include "CentralDbFixture.h"
#include "FixedClock.h"
#include "RecordingPrompter.h"
#include "SchemaTestSupport.h"
#include "TestMain.h"
#include "ThrownError.h"
#include "platform/ErrorGuard.h"
#include "schema/CentralTables.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

using namespace qs;
using namespace qs::test;

namespace {

// Passed to run() as the server name, which UP_VERSAO_008 writes into UTILEMPR.SERVERNAME. At nine
// characters it fits the 26 of that column, so these tests read it back uncut.
const QString kServer = QStringLiteral("SRV-TESTE");

// The order is the order of execution, and the tests compare against it directly. Set numbers run
// one ahead of the schema version: TABELAS_VERSAO_002 belongs to 01.001 and TABELAS_VERSAO_010 to
// 01.009.
const QStringList kAllSets{"TABELAS_VERSAO_002", "TABELAS_VERSAO_003", "UP_VERSAO_003",
                           "TABELAS_VERSAO_004", "UP_VERSAO_004",      "TABELAS_VERSAO_005",
                           "UP_VERSAO_005",      "TABELAS_VERSAO_006", "TABELAS_VERSAO_007",
                           "UP_VERSAO_007",      "TABELAS_VERSAO_008", "UP_VERSAO_008",
                           "TABELAS_VERSAO_009", "UP_VERSAO_009",      "TABELAS_VERSAO_010"};

// What an upgrade still has to run when it starts at the given set. The name must be one of
// kAllSets, since its position there decides where the tail begins.
QStringList setsFrom(const QString& first) { return kAllSets.mid(kAllSets.indexOf(first)); }

const QStringList kEighteen{
    "MODULOBASE", "FACTURACAO",   "STOCKS",       "ENCOMENDAS",   "CCORRENTES",   "CONTAB",
    "SALARIOS",   "ESPECIFICO01", "ESPECIFICO02", "ESPECIFICO03", "ESPECIFICO04", "IMOBILIZADO",
    "REPORT",     "CONFEX",       "CORTANTES",    "GESTVENDAS",   "ESTAMPARIAS",  "MANUTPREV"};

// Rows at schema "01.000": two users' layouts, one with a LEFT column that has
// no value, and two companies whose design database names the upgrade empties.
void insertFirstVersionRows(Connection& c) {
  // Chosen so that each case of "LEFT plus 4" can be told apart later: 10 becomes 14, 100 becomes
  // 104 and NULL stays NULL. MODULOBASE 'S' must survive, as no step writes that flag.
  c.execute(
      "INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL, LEFTMODULOBASE, LEFTCONTAB, LEFTCORTANTES, "
      "MODULOBASE) VALUES ('ALFA', 1, 'ANA', 10, NULL, 100, 'S')");
  // The edge values of the same sum: 0 becomes 4 and -4 becomes 0, so an update that skipped zero
  // or negative positions would be noticed. MODULOBASE is left out and has to remain NULL.
  c.execute(
      "INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL, LEFTMODULOBASE, LEFTCONTAB, LEFTCORTANTES) "
      "VALUES ('BETA', 2, 'RUI', NULL, 0, -4)");
  // BDDESIGNFINANC is the control value: the upgrade empties the other five design names and must
  // leave this one as 'FIN'.
  for (int company : {1, 2})
    c.execute(
        "INSERT INTO EMPRESAS (EMPNRO, NOME, BDDESIGNCONTAB, BDDESIGNFACTURA, BDDESIGNSALARIOS, "
        "BDDESIGNESPECIF01, BDDESIGNESPECIF02, BDDESIGNFINANC) VALUES (:N, 'EMPRESA', 'C', 'F', "
        "'S', 'E1', 'E2', 'FIN')",
        {{"N", company}});
}

// Overwrites the version behind the schema module's back. It is an UPDATE, so the MENUGER row must
// exist already; without it nothing changes and the test would run on another version than it
// names.
void setStoredVersion(Connection& c, const QVariant& version) {
  if (version.isNull()) {
    c.execute("UPDATE ACTUAL_VERSAO SET VERSAO=NULL WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
    return;
  }
  c.execute("UPDATE ACTUAL_VERSAO SET VERSAO=:V WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'",
            {{"V", version}});
}

// Reads the column directly, so a NULL version can still be told from an empty text, which
// readStoredVersion() does not allow.
QVariant rowVersion(Connection& c) {
  return scalar(c, "SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
}

// Stays NULL until an upgrade step records itself, so a NULL here shows that no step was
// committed.
QVariant rowDate(Connection& c) {
  return scalar(c, "SELECT DATULTACT FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
}

// The expected lists depend on the order by company number: ANA's row (company 1) comes first,
// then RUI's (company 2), then a row added later for company 3.
QVariantList utilemprColumn(Connection& c, const QString& column) {
  return columnValues(c, "UTILEMPR", column, "EMPRESA");
}

QVariantList empresasColumn(Connection& c, const QString& column) {
  return columnValues(c, "EMPRESAS", column, "EMPNRO");
}

// A value read back as the program reads it: NULL stays NULL, numbers as
// integers, texts as texts, whatever type the driver chose.
QVariant normalised(const QVariant& v) {
  // Drivers may return a NULL that still carries a column type; an invalid QVariant makes it equal
  // to the QVariant() written in the expected lists.
  if (v.isNull()) return QVariant();
  bool isNumber = false;
  const int number = v.toInt(&isNumber);
  // The type test keeps a text made of digits a text, so "25" stored in a text column does not
  // pass for the number 25.
  if (isNumber && v.typeId() != QMetaType::QString) return number;
  return v.toString();
}

// Keeps one entry for each row, so comparing two lists also checks the number of rows.
QVariantList normalised(const QVariantList& values) {
  QVariantList result;
  for (const QVariant& v : values) result << normalised(v);
  return result;
}

// Must be called before the first addRow(), and before other columns are added, because each row
// streams its engine first.
void addEngineColumn() { QTest::addColumn<QString>("engine"); }

}  // namespace

// Qt Test calls each slot's _data partner first and then runs the slot once for each row. Every
// run gets its own fixture from QS_CENTRAL_DB, whose number is the minor version the tables are
// built at and whose flag says whether ACTUAL_VERSAO exists. The usual order is setConnection(),
// testActualVersao() where the version row may be missing, readStoredVersion(), then run(); the
// checks read the tables through the fixture's own connection.
class TestSchemaUpgrade : public QObject {
  Q_OBJECT

 private slots:
  void upgradeFromFirstVersion_data();
  void upgradeFromFirstVersion();
  void twoStationsStartingAtOnceMakeOneVersionRow_data();
  void twoStationsStartingAtOnceMakeOneVersionRow();
  void storedVersionDecidesTheSteps_data();
  void storedVersionDecidesTheSteps();
  void failedStepIsRolledBackAndResumed_data();
  void failedStepIsRolledBackAndResumed();
  void twoProgramsUpgradeOneDatabase_data();
  void twoProgramsUpgradeOneDatabase();
  void serverNameIsCutToItsColumn_data();
  void serverNameIsCutToItsColumn();
};

// Without ACTUAL_VERSAO the start-up check has to create the table and its row itself; from there
// on both variants must end in exactly the same state.
void TestSchemaUpgrade::upgradeFromFirstVersion_data() {
  addEngineColumn();
  QTest::addColumn<bool>("withVersionTable");
  for (const char* engine : {"sqlite", "postgresql"}) {
    QTest::addRow("%s, version row 01.000", engine) << engine << true;
    QTest::addRow("%s, no ACTUAL_VERSAO", engine) << engine << false;
  }
}

// Takes 01.000 through all nine steps and then checks the result step by step, using the values of
// insertFirstVersionRows(). It ends with a second run, which must change nothing.
void TestSchemaUpgrade::upgradeFromFirstVersion() {
  QFETCH(QString, engine);
  QFETCH(bool, withVersionTable);
  QS_CENTRAL_DB(fixture, engine, 0, withVersionTable);
  Connection& c = fixture->connection();
  insertFirstVersionRows(c);

  SchemaModule schema;
  schema.setConnection(&c);
  schema.testActualVersao();
  schema.testActualVersao();  // a second start adds no second row
  // A count, because reading the version back would not reveal a duplicate row.
  QCOMPARE(scalar(c, "SELECT COUNT(*) FROM ACTUAL_VERSAO").toInt(), 1);
  QCOMPARE(schema.readStoredVersion(), QStringLiteral("01.000"));
  // testActualVersao() inserts the row with a NULL date; only the upgrade fills it in.
  QVERIFY(rowDate(c).isNull());

  // A fixed day makes the date in the version row predictable and shows that the upgrade asks the
  // clock it was given.
  FixedClock clock(QDate(2027, 3, 4));
  SchemaUpgrade upgrade(schema, clock);
  QStringList started;
  // The callback receives the version of each step as it starts, which gives nine calls here, one
  // for each step and not for each set.
  QCOMPARE(upgrade.run("01.000", kServer, [&](const QString& v) { started << v; }),
           SchemaUpgrade::Result::Completed);
  QCOMPARE(started, QStringList({"01.001", "01.002", "01.003", "01.004", "01.005", "01.006",
                                 "01.007", "01.008", "01.009"}));
  QCOMPARE(schema.ranSets(), kAllSets);

  // The catalogue of the program is exactly what the upgrade builds.
  QCOMPARE(columnsOf(c, "UTILEMPR"), central::utilempr().columnNames());
  // Sorted on both sides because only the names have to agree for EMPRESAS. UTILEMPR, just above,
  // is compared in column order as well.
  QStringList empresas = columnsOf(c, "EMPRESAS");
  QStringList catalogue = central::empresas().columnNames();
  std::sort(empresas.begin(), empresas.end());
  std::sort(catalogue.begin(), catalogue.end());
  QCOMPARE(empresas, catalogue);

  // Step 2: LEFT moved 4 to the right, NULL kept; every TOP 25; flags 'N'.
  QCOMPARE(normalised(utilemprColumn(c, "LEFTMODULOBASE")), QVariantList({14, QVariant()}));
  // Company 1 had NULL and keeps it, since NULL + 4 is NULL; company 2 had 0 and gets 4.
  QCOMPARE(normalised(utilemprColumn(c, "LEFTCONTAB")), QVariantList({QVariant(), 4}));
  QCOMPARE(normalised(utilemprColumn(c, "LEFTCORTANTES")), QVariantList({104, 0}));
  // Step 2 adds a TOP column for each of the eighteen words, including GESTVENDAS, whose LEFT
  // column came with step 1, and sets it to 25 in existing rows.
  for (const QString& word : kEighteen)
    QCOMPARE(normalised(utilemprColumn(c, "TOP" + word)), QVariantList({25, 25}));
  for (const char* flag : {"GESTVENDAS", "ESTAMPARIAS", "MANUTPREV", "MINI_MENU", "POS", "COPIAS",
                           "DISPLAYS", "CACHECOIS"})
    QCOMPARE(normalised(utilemprColumn(c, flag)), QVariantList({"N", "N"}));
  // A flag that existed before the upgrade keeps its value, be it 'S' or NULL.
  QCOMPARE(normalised(utilemprColumn(c, "MODULOBASE")), QVariantList({"S", QVariant()}));
  // Steps 4 and 8: positions and empty hints (empty, not NULL).
  QCOMPARE(normalised(utilemprColumn(c, "LEFTPOS")), QVariantList({4, 4}));
  QCOMPARE(normalised(utilemprColumn(c, "TOPPOS")), QVariantList({25, 25}));
  QCOMPARE(normalised(utilemprColumn(c, "HINTPOS")), QVariantList({"", ""}));
  QCOMPARE(normalised(utilemprColumn(c, "LEFTDISPLAYS")), QVariantList({8, 8}));
  QCOMPARE(normalised(utilemprColumn(c, "TOPDISPLAYS")), QVariantList({25, 25}));
  QCOMPARE(normalised(utilemprColumn(c, "HINTDISPLAYS")), QVariantList({"", ""}));
  // Steps 5 and 9 set nothing but the CACHECOIS default.
  for (const char* column : {"LEFTGRAFICAS", "TOPGRAFICAS", "HINTGRAFICAS", "GRAFICAS",
                             "LEFTCACHECOIS", "TOPCACHECOIS", "HINTCACHECOIS"})
    QCOMPARE(normalised(utilemprColumn(c, column)), QVariantList({QVariant(), QVariant()}));
  // Steps 6 and 7: backup columns and the server name of this computer in every row.
  QCOMPARE(normalised(utilemprColumn(c, "PATHCOPIAS")), QVariantList({"", ""}));
  QCOMPARE(normalised(utilemprColumn(c, "SERVERNAME")), QVariantList({kServer, kServer}));
  // EMPRESAS: flag, server and the five design names emptied, the others kept.
  QCOMPARE(normalised(empresasColumn(c, "GESVENDAS")), QVariantList({"N", "N"}));
  // EMPRESAS gets the fixed text 'SERVIDOR', not the server name handed to run(); only
  // UTILEMPR.SERVERNAME takes that one.
  QCOMPARE(normalised(empresasColumn(c, "SERVERNAME")), QVariantList({"SERVIDOR", "SERVIDOR"}));
  for (const char* column : {"BDDESIGNCONTAB", "BDDESIGNFACTURA", "BDDESIGNSALARIOS",
                             "BDDESIGNESPECIF01", "BDDESIGNESPECIF02"})
    QCOMPARE(normalised(empresasColumn(c, column)), QVariantList({"", ""}));
  QCOMPARE(normalised(empresasColumn(c, "BDDESIGNFINANC")), QVariantList({"FIN", "FIN"}));

  // A row added after the upgrade gets the CACHECOIS default too.
  c.execute("INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL) VALUES ('GAMA', 3, 'EVA')");
  // The new row is company 3 and therefore last. It gets 'N' from the column default, as the
  // INSERT does not name CACHECOIS and no update runs any more.
  QCOMPARE(normalised(utilemprColumn(c, "CACHECOIS")).last(), QVariant("N"));

  // The version row: the schema version and the day of the upgrade, no time.
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.009"));
  // Date and time are compared separately, so a stored time of day would fail the midnight check
  // even when the day is right.
  const QDateTime written = rowDate(c).toDateTime();
  QCOMPARE(written.date(), QDate(2027, 3, 4));
  QCOMPARE(written.time(), QTime(0, 0));
  QCOMPARE(schema.readStoredVersion(), QStringLiteral("01.009"));

  // The next start finds nothing to do.
  schema.clearRanSets();
  // The stored version now equals the target, so run() returns without touching a set. The list
  // had to be cleared first, or it would still hold the fifteen sets of the first run.
  QCOMPARE(upgrade.run(schema.readStoredVersion(), kServer), SchemaUpgrade::Result::UpToDate);
  QVERIFY(schema.ranSets().isEmpty());
}

// The minor number of the stored version picks the first step, which is that number plus one.
// schemaMinor must match it, or the first step would add columns that exist or miss columns it
// expects.
void TestSchemaUpgrade::storedVersionDecidesTheSteps_data() {
  addEngineColumn();
  QTest::addColumn<int>("schemaMinor");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("formShown");   // start-up shows the progress form
  QTest::addColumn<QString>("outcome");  // completed, uptodate, nostep, error
  QTest::addColumn<QStringList>("sets");
  for (const char* e : {"sqlite", "postgresql"}) {
    // Minor 6 makes step 7 the first to run, and step 7 begins with TABELAS_VERSAO_008.
    QTest::addRow("%s 01.006", e) << e << 6 << QVariant("01.006") << true << "completed"
                                  << setsFrom("TABELAS_VERSAO_008");
    QTest::addRow("%s 01.008", e) << e << 8 << QVariant("01.008") << true << "completed"
                                  << QStringList{"TABELAS_VERSAO_010"};
    // The major number plays no part in choosing the step: 00.005 has minor 5 and continues at
    // step 6, just as 01.005 would.
    QTest::addRow("%s 00.005", e) << e << 5 << QVariant("00.005") << true << "completed"
                                  << setsFrom("TABELAS_VERSAO_007");
    QTest::addRow("%s 01.009", e) << e << 9 << QVariant("01.009") << false << "uptodate"
                                  << QStringList();
    // A database newer than the program is left alone and counts as up to date.
    QTest::addRow("%s 01.010", e) << e << 9 << QVariant("01.010") << false << "uptodate"
                                  << QStringList();
    QTest::addRow("%s 02.000", e) << e << 9 << QVariant("02.000") << false << "uptodate"
                                  << QStringList();
    // As text 00.012 is smaller than 01.009, so an upgrade seems due, but minor 12 asks for step
    // 13 and the steps end at 9.
    QTest::addRow("%s 00.012", e) << e << 9 << QVariant("00.012") << true << "nostep"
                                  << QStringList();
    // Below the schema version by its major number only: the minor number
    // of the last step, which no step follows; one below it, the last step.
    QTest::addRow("%s 00.009", e) << e << 9 << QVariant("00.009") << true << "nostep"
                                  << QStringList();
    QTest::addRow("%s 00.008", e) << e << 8 << QVariant("00.008") << true << "completed"
                                  << QStringList{"TABELAS_VERSAO_010"};
    // The comparison finds 'a' greater than '0' at the fifth character, so the form stays hidden.
    // run() must report the unreadable minor number all the same, instead of calling the database
    // up to date.
    QTest::addRow("%s 01.0a5", e) << e << 5 << QVariant("01.0a5") << false << "error"
                                  << QStringList();
    // A blank sorts before '0', so here the form does show, and the upgrade then fails on the same
    // kind of unreadable number.
    QTest::addRow("%s 01.0 5", e) << e << 5 << QVariant("01.0 5") << true << "error"
                                  << QStringList();
    // NULL is read as an empty text. That is smaller than any version, so the form shows, but it
    // has no minor number to start from.
    QTest::addRow("%s NULL", e) << e << 0 << QVariant() << true << "error" << QStringList();
  }
}

void TestSchemaUpgrade::storedVersionDecidesTheSteps() {
  QFETCH(QString, engine);
  QFETCH(int, schemaMinor);
  QFETCH(QVariant, stored);
  QFETCH(bool, formShown);
  QFETCH(QString, outcome);
  QFETCH(QStringList, sets);
  QS_CENTRAL_DB(fixture, engine, schemaMinor, true);
  Connection& c = fixture->connection();
  setStoredVersion(c, stored);

  SchemaModule schema;
  schema.setConnection(&c);
  // Must leave the prepared row alone. Its insert looks only for company and program, so a row
  // whose version is NULL counts as present too.
  schema.testActualVersao();
  const QString storedVersion = schema.readStoredVersion();
  // toString() of a null QVariant is empty, which is also what a NULL version has to read back as.
  QCOMPARE(storedVersion, stored.toString());
  // Start-up shows the form only when the schema version is greater.
  QCOMPARE(versionIsGreater("01.009", storedVersion), formShown);

  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  if (outcome == "error") {
    // The error has to come before the first set: the checks below still expect an empty set list,
    // the old version and no date.
    QS_VERIFY_THROWS_ERROR(Error::Category::Schema, upgrade.run(storedVersion, kServer));
  } else {
    const auto result = upgrade.run(storedVersion, kServer);
    // Whatever is neither "completed" nor "uptodate" means NoStepApplies; "error" rows never reach
    // this branch.
    const auto expected = outcome == "completed"  ? SchemaUpgrade::Result::Completed
                          : outcome == "uptodate" ? SchemaUpgrade::Result::UpToDate
                                                  : SchemaUpgrade::Result::NoStepApplies;
    QCOMPARE(result, expected);
  }
  QCOMPARE(schema.ranSets(), sets);
  if (outcome == "completed") {
    QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.009"));
    QCOMPARE(rowDate(c).toDateTime().date(), clock.today());
    // Wherever the upgrade began, the columns must end up the same and in the same order as after
    // a full one.
    QCOMPARE(columnsOf(c, "UTILEMPR"), central::utilempr().columnNames());
  } else {
    // Nothing written: the row as it was, no date.
    QCOMPARE(normalised(rowVersion(c)), normalised(stored));
    QVERIFY(rowDate(c).isNull());
  }
}

void TestSchemaUpgrade::failedStepIsRolledBackAndResumed_data() {
  addEngineColumn();
  QTest::addRow("sqlite") << "sqlite";
  QTest::addRow("postgresql") << "postgresql";
}

// Each step commits together with its version number. A failure must therefore undo the whole of
// that step, keep the earlier ones, and let a later run continue at the failed step.
void TestSchemaUpgrade::failedStepIsRolledBackAndResumed() {
  QFETCH(QString, engine);
  QS_CENTRAL_DB(fixture, engine, 0, true);
  Connection& c = fixture->connection();
  insertFirstVersionRows(c);
  // Someone added HINTPOS by hand: the second statement of step 4 fails.
  c.execute("ALTER TABLE UTILEMPR ADD HINTPOS varchar(30)");

  SchemaModule schema;
  schema.setConnection(&c);
  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  RecordingPrompter prompter;
  // runGuarded() returns false when the upgrade fails and leaves the message with the prompter.
  // testActualVersao() is not needed, as the fixture already has the version table.
  QVERIFY(!runGuarded(prompter, [&] { upgrade.run(schema.readStoredVersion(), kServer); }));

  // The database's own text reached the user, nothing of the program's added.
  QCOMPARE(prompter.messages.size(), 1);
  // Case is ignored because PostgreSQL folds unquoted names to lower case and reports "hintpos".
  QVERIFY2(prompter.messages.first().contains("hintpos", Qt::CaseInsensitive),
           qPrintable(prompter.messages.first()));
  // Names the step that failed, one ahead of the 01.003 recorded in the database.
  QCOMPARE(upgrade.currentVersion(), QStringLiteral("01.004"));
  // Six sets: the five of steps 1 to 3 and TABELAS_VERSAO_005, which is listed although it failed.
  // UP_VERSAO_005 was never reached.
  QCOMPARE(schema.ranSets(), setsFrom("TABELAS_VERSAO_002").mid(0, 6));
  // Steps 1 to 3 kept and recorded, nothing of step 4.
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.003"));
  const QStringList columns = columnsOf(c, "UTILEMPR");
  QVERIFY(columns.contains("MINI_MENU"));
  QVERIFY(columnsOf(c, "EMPRESAS").contains("GESVENDAS"));
  // The first statement of step 4 had added LEFTPOS before the second one failed, so its absence
  // proves that the table change itself was rolled back.
  QVERIFY(!columns.contains("LEFTPOS"));
  QCOMPARE(normalised(utilemprColumn(c, "LEFTMODULOBASE")), QVariantList({14, QVariant()}));

  // With the cause removed the next start resumes at step 4 and completes.
  c.execute("ALTER TABLE UTILEMPR DROP COLUMN HINTPOS");
  schema.clearRanSets();
  QCOMPARE(schema.readStoredVersion(), QStringLiteral("01.003"));
  QCOMPARE(upgrade.run(schema.readStoredVersion(), kServer), SchemaUpgrade::Result::Completed);
  // Step 4 runs again from its first set, not from the statement that failed.
  QCOMPARE(schema.ranSets(), setsFrom("TABELAS_VERSAO_005"));
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.009"));
  QCOMPARE(columnsOf(c, "UTILEMPR"), central::utilempr().columnNames());
  // Step 2 ran once: LEFT moved by 4, not 8.
  QCOMPARE(normalised(utilemprColumn(c, "LEFTMODULOBASE")), QVariantList({14, QVariant()}));
}

void TestSchemaUpgrade::twoStationsStartingAtOnceMakeOneVersionRow_data() {
  addEngineColumn();
  QTest::addRow("sqlite") << "sqlite";
  QTest::addRow("postgresql") << "postgresql";
}

// Two stations start at the same moment on a central database without the
// version table: both go on, and one table with one version row is left.
void TestSchemaUpgrade::twoStationsStartingAtOnceMakeOneVersionRow() {
  QFETCH(QString, engine);
  QS_CENTRAL_DB(fixture, engine, 0, true);
  Connection& c = fixture->connection();
  // Each station opens a connection of its own from these parameters; the fixture's connection is
  // used only before the threads start and after they end.
  const ConnectionParams params = fixture->params();
  // The collision depends on how the two threads interleave, so a single round could pass by luck.
  const int rounds = 40;
  // Failures are collected over all rounds, so the message shows how often and in which form they
  // occur.
  QStringList failed;
  for (int round = 0; round < rounds; ++round) {
    // Puts every round back to a database without the version table.
    c.execute("DROP TABLE ACTUAL_VERSAO");
    std::atomic<int> ready{0};
    // Each thread writes only its own entry, and both are read after the joins, so they need no
    // lock.
    QString errors[2];
    auto station = [&](QString* error) {
      try {
        auto connection = Connection::open(params);
        TDTVERSAOPS schema;
        schema.setConnection(connection.get());
        ++ready;
        while (ready.load() < 2) std::this_thread::yield();
        // Both stations may find the table or its row missing at this moment. A clash would show
        // as an error text or as a second row.
        schema.testActualVersao();
      } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
      }
    };
    std::thread first(station, &errors[0]), second(station, &errors[1]);
    first.join();
    second.join();
    // Counted after both joins, when neither station can still be inserting.
    const int rows = scalar(c, "SELECT COUNT(*) FROM ACTUAL_VERSAO").toInt();
    if (rows != 1 || !errors[0].isEmpty() || !errors[1].isEmpty())
      failed << QStringLiteral("round %1: %2 rows %3 %4")
                    .arg(round)
                    .arg(rows)
                    .arg(errors[0], errors[1]);
  }
  QVERIFY2(failed.isEmpty(), qPrintable(failed.join('\n')));
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.000"));
}

void TestSchemaUpgrade::twoProgramsUpgradeOneDatabase_data() {
  addEngineColumn();
  QTest::addRow("sqlite") << "sqlite";
  QTest::addRow("postgresql") << "postgresql";
}

// Separate processes share nothing but the database, so only the database can keep them from
// running a step twice. Each helper prints the sets it ran, and the two outputs together must make
// up one complete upgrade.
void TestSchemaUpgrade::twoProgramsUpgradeOneDatabase() {
  QFETCH(QString, engine);
  QS_CENTRAL_DB(fixture, engine, 0, true);
  Connection& c = fixture->connection();
  insertFirstVersionRows(c);

  const ConnectionParams params = fixture->params();
  // Extends the inherited environment instead of replacing it, so the helper still finds its
  // libraries and system settings.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QS_UPGRADE_ENGINE", params.engine);
  env.insert("QS_UPGRADE_SERVER", params.serverName);
  env.insert("QS_UPGRADE_DATABASE", params.databaseName);
  env.insert("QS_UPGRADE_USER", params.userName);
  env.insert("QS_UPGRADE_PASSWORD", params.password);
  env.insert("QS_UPGRADE_DATA_FOLDER", params.sqliteDataFolder);
  // Both read "01.000" first, then start upgrading at the same moment.
  env.insert("QS_UPGRADE_START_AT", QString::number(QDateTime::currentMSecsSinceEpoch() + 1500));

  QProcess first, second;
  // Both are started before either is waited for; waiting inside this loop would run them one
  // after the other.
  for (QProcess* p : {&first, &second}) {
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(SCHEMA_UPGRADE_HELPER), {kServer});
  }
  QStringList committed;
  for (QProcess* p : {&first, &second}) {
    QVERIFY2(p->waitForFinished(120000), "an upgrading program did not end");
    const QString err = QString::fromUtf8(p->readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QVERIFY2(p->exitCode() == 0, qPrintable(err));
    // One program may have done all the work and the other printed nothing. Splitting an empty
    // text would still give one empty name, hence the check that follows.
    const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    // Windows writes a program's lines with CR LF.
    if (!out.isEmpty())
      for (const QString& line : out.split('\n')) committed << line.trimmed();
  }
  // Every set ran exactly once, in one program or the other.
  QStringList expected = kAllSets;
  // How the sets are shared out changes from run to run, so only the sorted names can be compared.
  // Sorting keeps duplicates, so a set that ran twice still fails the test.
  std::sort(committed.begin(), committed.end());
  std::sort(expected.begin(), expected.end());
  QCOMPARE(committed, expected);
  QCOMPARE(columnsOf(c, "UTILEMPR"), central::utilempr().columnNames());
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.009"));
  // One run of step 2 turns 10 into 14; a second one would have left 18.
  QCOMPARE(normalised(utilemprColumn(c, "LEFTMODULOBASE")), QVariantList({14, QVariant()}));
}

void TestSchemaUpgrade::serverNameIsCutToItsColumn_data() {
  addEngineColumn();
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("stored");
  // The station file allows 40 characters of server name, UTILEMPR.SERVERNAME
  // holds 26: "host:port" of a central server easily needs more.
  const QString longName = QStringLiteral("bd-central.escritorio.exemplo.pt:55432");
  for (const char* e : {"sqlite", "postgresql"}) {
    // The three rows sit at the limit, one above it and well beyond it. Both longer names are
    // stored as "bd-central.escritorio.exem", without the port.
    QTest::addRow("%s, 26 characters", e) << e << longName.left(26) << longName.left(26);
    QTest::addRow("%s, 27 characters", e) << e << longName.left(27) << longName.left(26);
    QTest::addRow("%s, 38 characters", e) << e << longName << longName.left(26);
  }
}

// Starts at 01.006 so that step 7, which adds SERVERNAME and fills it, is the first to run.
// PostgreSQL refuses a text longer than its varchar, while SQLite would store it whole, so each
// engine would show a missing cut differently.
void TestSchemaUpgrade::serverNameIsCutToItsColumn() {
  QFETCH(QString, engine);
  QFETCH(QString, server);
  QFETCH(QString, stored);
  QS_CENTRAL_DB(fixture, engine, 6, true);
  Connection& c = fixture->connection();
  setStoredVersion(c, "01.006");
  // The update needs a row to write to; on an empty table the length of the name would not matter.
  c.execute("INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL) VALUES ('ALFA', 1, 'ANA')");

  SchemaModule schema;
  schema.setConnection(&c);
  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  RecordingPrompter prompter;
  // Starts with a value the test does not expect, so a run that never assigned its result cannot
  // pass.
  SchemaUpgrade::Result result = SchemaUpgrade::Result::UpToDate;
  const bool ran =
      runGuarded(prompter, [&] { result = upgrade.run(schema.readStoredVersion(), server); });
  QVERIFY2(ran, qPrintable(prompter.messages.join('\n')));
  QCOMPARE(result, SchemaUpgrade::Result::Completed);
  QCOMPARE(rowVersion(c).toString(), QStringLiteral("01.009"));
  QCOMPARE(normalised(utilemprColumn(c, "SERVERNAME")), QVariantList({stored}));
}

QS_TEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_SchemaUpgrade.moc"
