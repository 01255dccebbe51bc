/*
 * Runs the SQL that the engines' dialects and the central schema helpers produce on a real
 * database and checks the tables and rows that come of it. Each test is run once per engine or per
 * engine and schema version, and builds its own TestDatabase, so its plain CREATE TABLE statements
 * start without those tables. The version tests let CentralSchema::create build the tables first,
 * then hold them against the TableDef lists or fill them with SampleRows.
 */
#include <QTest>

#include "CentralSchema.h"
#include "EngineRows.h"
#include "PgSkip.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

// The dialect's statements run on the engines that can run here, and the
// fixtures that build the central tables from them.
class TestDialectOnEngines : public QObject {
  Q_OBJECT

 private slots:
  void addColumnWithDefaultFillsExistingRows_data() { addEngineRows(); }
  void addColumnWithDefaultFillsExistingRows();
  void createTableIfMissingTwice_data() { addEngineRows(); }
  void createTableIfMissingTwice();
  void widenedCompanyColumnsTakeForty_data() { addEngineRows(); }
  void widenedCompanyColumnsTakeForty();
  void alterOfMissingColumnFails_data() { addEngineRows(); }
  void alterOfMissingColumnFails();
  void anIndexIsFoundByItsFirstColumn_data() { addEngineRows(); }
  void anIndexIsFoundByItsFirstColumn();
  void centralSchemaAtEachVersion_data();
  void centralSchemaAtEachVersion();
  void sampleRowsFitEveryVersion_data();
  void sampleRowsFitEveryVersion();
};

// The row goes in before the columns are added: the NOT NULL column must give it the default 'N',
// and the one without a default must leave it NULL.
void TestDialectOnEngines::addColumnWithDefaultFillsExistingRows() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE UTILEMPR (UTIL varchar(10))");
  c.execute("INSERT INTO UTILEMPR (UTIL) VALUES ('ANA')");
  c.executeBatch(
      c.dialect().batch({c.dialect().addColumn("UTILEMPR", "CACHECOIS", "VARCHAR(1)", "'N'", true),
                         c.dialect().addColumn("UTILEMPR", "TOPCACHECOIS", "INT", {}, true)}));
  // SELECT * also shows the order: the added columns come after the old one, in the order of the
  // batch.
  Query q(c, "SELECT * FROM UTILEMPR");
  q.open();
  QCOMPARE(q.columnNames(), (QStringList{"UTIL", "CACHECOIS", "TOPCACHECOIS"}));
  QCOMPARE(q.text("CACHECOIS"), QString("N"));
  QVERIFY(q.value("TOPCACHECOIS").isNull());
  // The default only fills a column the INSERT leaves out; an explicit NULL still meets NOT NULL
  // and fails.
  QVERIFY_THROWS_EXCEPTION(
      DbError, c.execute("INSERT INTO UTILEMPR (UTIL, CACHECOIS) VALUES ('RUI', NULL)"));
}

// The row inserted between the two runs is the evidence: a second run that built the table anew
// would leave a count of 0.
void TestDialectOnEngines::createTableIfMissingTwice() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  // The collation is put straight after the type, so textCollation() has to bring its own leading
  // blank, or be empty.
  const QStringList defs{
      "EMPRESA " + c.dialect().columnType(ColumnType::Integer, 0),
      "PROGRAMA " + c.dialect().columnType(ColumnType::Text, 10) + c.dialect().textCollation()};
  c.executeBatch(c.dialect().createTableIfMissing("ACTUAL_VERSAO", defs));
  c.execute("INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA) VALUES (9999, 'MENUGER')");
  c.executeBatch(c.dialect().createTableIfMissing("ACTUAL_VERSAO", defs));
  Query q(c, "SELECT COUNT(*) AS N FROM ACTUAL_VERSAO");
  q.open();
  QCOMPARE(q.integer("N"), 1);
}

void TestDialectOnEngines::widenedCompanyColumnsTakeForty() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  CentralSchema::create(c, 9, false);
  const QString forty(40, QChar('S'));
  Params p{{"EMPNRO", 1}, {"MTBDCONTAB", forty}};
  const QString insert = "INSERT INTO EMPRESAS (EMPNRO, MTBDCONTAB) VALUES (:EMPNRO, :MTBDCONTAB)";
  // PostgreSQL enforces the length of a varchar, so forty characters fail until the batch has
  // widened the column. SQLite ignores the declared length, so there is no refusal to expect
  // there.
  if (engine == "postgresql")  // created narrower, as old databases have it
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, p));
  c.executeBatch(central::alterEmpresas(c.dialect()));
  c.execute(insert, p);
  CachedQuery q(c, central::empresasSelect(false), central::empresas(),
                central::empresasUpdates(false));
  q.open();
  QCOMPARE(q.text("MTBDCONTAB"), forty);
  q.edit();
  // Forty characters and the seven of "cortado" make 47; the write-back must store the first 40
  // instead of failing.
  q.setField("MTBDFACTURA", forty + "cortado");
  q.applyUpdates();
  // Read over a second connection, so that the value comes from the database and not from the
  // cached row.
  auto other = db.openAnother();
  Query check(*other, "SELECT MTBDFACTURA FROM EMPRESAS");
  check.open();
  QCOMPARE(check.text("MTBDFACTURA"), forty);
}

// The table has EMPNRO alone, so widening must end in an error that names the missing column and
// not pass over it in silence.
void TestDialectOnEngines::alterOfMissingColumnFails() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE EMPRESAS (EMPNRO integer)");
  try {
    c.executeBatch(central::alterEmpresas(c.dialect()));
    QFAIL("widening columns that are not there succeeded");
  } catch (const DbError& e) {
    // PostgreSQL folds unquoted names to lower case and reports mtbdcontab, hence the comparison
    // in any letter case.
    QVERIFY2(e.text().contains("MTBDCONTAB", Qt::CaseInsensitive), qPrintable(e.text()));
  }
}

// Whatever its name or kind (a key's, a unique one), an index counts for its
// first column alone; table and column named in any letter case.
void TestDialectOnEngines::anIndexIsFoundByItsFirstColumn() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE T (A int, B int, C int, D int)");
  c.execute("CREATE TABLE U (A int)");
  // B is in this index but second, so it must not be found below, just like C, which is in none.
  c.execute("CREATE INDEX T_AB ON T (A, B)");
  c.execute("CREATE UNIQUE INDEX T_D ON T (D)");
  QVERIFY(c.hasIndexLeadingWith("T", "A"));
  QVERIFY(c.hasIndexLeadingWith("t", "a"));
  QVERIFY(c.hasIndexLeadingWith("T", "D"));
  QVERIFY(!c.hasIndexLeadingWith("T", "B"));
  QVERIFY(!c.hasIndexLeadingWith("T", "C"));
  QVERIFY(!c.hasIndexLeadingWith("U", "A"));
  // A table that does not exist gives false, not an error.
  QVERIFY(!c.hasIndexLeadingWith("NADA", "A"));
  // The same question was answered with false just above: the answer must follow the catalogue and
  // not be remembered.
  c.execute("CREATE INDEX U_A ON U (A)");
  QVERIFY(c.hasIndexLeadingWith("U", "A"));
}

void TestDialectOnEngines::centralSchemaAtEachVersion_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("minor");
  QTest::addColumn<bool>("versionTable");
  for (const QString& engine : testEngines())
    for (int minor : {0, 1, 2, 5, 9}) {
      // Version 01.005 is the one built without ACTUAL_VERSAO, so both cases of that table are
      // covered.
      QTest::addRow("%s/01.%03d", qPrintable(engine), minor) << engine << minor << (minor != 5);
    }
}

void TestDialectOnEngines::centralSchemaAtEachVersion() {
  QFETCH(QString, engine);
  QFETCH(int, minor);
  QFETCH(bool, versionTable);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  CentralSchema::create(c, minor, versionTable);
  for (const TableDef* table : central::allTables()) {
    // Tables are told apart by address: this relies on allTables() pointing at the same object
    // that actualVersao() returns.
    const bool expected = table != &central::actualVersao() || versionTable;
    // WHERE 1=0 brings no rows but still the column names, and it fails when the table is missing.
    Query q(c, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table->name));
    if (!expected) {
      QVERIFY_THROWS_EXCEPTION(DbError, q.open());
      continue;
    }
    q.open();
    QStringList names;
    // The whole lists are compared, so a missing, extra or misplaced column fails the test.
    for (const ColumnDef& col : table->columnsAt(minor)) names << col.name;
    QCOMPARE(q.columnNames(), names);
  }
  if (versionTable) {
    Query v(
        c, "SELECT VERSAO, DATULTACT FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
    v.open();
    QCOMPARE(v.rowCount(), 1);
    QCOMPARE(v.text("VERSAO"), CentralSchema::version(minor));
    QVERIFY(v.value("DATULTACT").isNull());
  }
}

void TestDialectOnEngines::sampleRowsFitEveryVersion_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("minor");
  for (const QString& engine : testEngines())
    for (int minor : {0, 6, 9})
      QTest::addRow("%s/01.%03d", qPrintable(engine), minor) << engine << minor;
}

// insertAll is not told the version, so the same call has to fit tables with fewer columns as well
// as those of the latest version here.
void TestDialectOnEngines::sampleRowsFitEveryVersion() {
  QFETCH(QString, engine);
  QFETCH(int, minor);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  CentralSchema::create(c, minor, true);
  SampleRows::insertAll(c);

  Query companies(c, "SELECT * FROM UTILEMPR Where UTIL = :WUtil Order By EMPNOME");
  companies.setParam("WUtil", "JOSE");
  companies.open();
  QCOMPARE(companies.rowCount(), 2);
  QCOMPARE(companies.integer("EMPRESA"), 3);  // his first company by name ...
  Query credentials(c, central::kUtilpasswordSelect);
  credentials.setParam("WUtil", "JOSE");
  credentials.setParam("WEmpNro", 3);
  credentials.open();
  QCOMPARE(credentials.rowCount(), 0);  // ... has no credentials

  companies.setParam("WUtil", "ANA");
  companies.open();
  QCOMPARE(companies.rowCount(), 3);
  // locate moves to the row of company 1; the values read below are that row's and not those of
  // the first by name.
  QVERIFY(companies.locate({"EMPRESA"}, {1}));
  QCOMPARE(companies.text("CONTAB"), QString("S"));
  QCOMPARE(companies.text("CORTANTES"), QString("N"));
  QVERIFY(companies.integer("LEFTCONTAB") > 0);
  // A column the table lacks has a negative index: TOPCONTAB must be missing at version 0 and
  // present at 6 and 9.
  QCOMPARE(companies.columnIndex("TOPCONTAB") >= 0, minor >= 2);
  if (minor >= 6) QCOMPARE(companies.text("COPIAS"), QString("S"));

  companies.setParam("WUtil", "RUI");
  companies.open();
  QCOMPARE(companies.rowCount(), 1);
  QVERIFY(companies.value("CONTAB").isNull());  // a flag nobody set

  Query versions(c, central::kVersaoGeralSelect);
  versions.open();
  QCOMPARE(versions.rowCount(), SampleRows::versao().size());
  QCOMPARE(versions.text("SERVIDOR"), QString("Partilha/"));
}

QS_TEST_GUILESS_MAIN(TestDialectOnEngines)
#include "tst_DialectOnEngines.moc"
