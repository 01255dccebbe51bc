/*
 * Compares the connection strings and SQL texts that the engines render with texts written out
 * here, without opening a database. In statements_data the rendering happens while the rows are
 * built and the test only compares; the other tests render from the values of their row. An
 * expected text has to match to the last blank and line break, so a deliberate change to a dialect
 * needs the same change here.
 */
#include <QTest>

#include "db/DbError.h"
#include "db/Engine.h"
#include "db/SqlServerEngine.h"
#include "schema/CentralQueries.h"

using namespace qs;

// The statements each engine renders, text for text. The sqlserver ones
// cannot run here, so their text is all there is to check.
class TestDialectTexts : public QObject {
  Q_OBJECT

 private slots:
  void sqlServerConnectionString_data();
  void sqlServerConnectionString();
  void statements_data();
  void statements();
  void columnTypes_data();
  void columnTypes();
  void widenCompanyColumns_data();
  void widenCompanyColumns();
};

// The rows fall into two groups by driver, because FreeTDS and Microsoft's drivers differ in how
// they take the port and in how a value is quoted.
void TestDialectTexts::sqlServerConnectionString_data() {
  QTest::addColumn<QString>("server");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("driver");
  QTest::addColumn<QString>("expected");  // empty: refused
  // Ends every FreeTDS string below; the strings for Microsoft's drivers do without these
  // keywords.
  const QString tail = ";ClientCharset=UTF-8;TDS_Version=7.4";
  // A server given without a port gets 1433, SQL Server's usual one.
  QTest::addRow("host only, default port")
      << "SRV01"
      << "QVX_ADM"
      << "segredo"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID=QVX_ADM;PWD=segredo" + tail;
  QTest::addRow("host,port")
      << "10.0.0.5,14330"
      << "sa"
      << "pw"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=14330;DATABASE=QVXGERAL;UID=sa;PWD=pw" + tail;
  // A colon separates the port as well as a comma does: "srv.local:1500" is split into
  // SERVER=srv.local and PORT=1500.
  QTest::addRow("host:port")
      << "srv.local:1500"
      << "sa"
      << "pw"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=srv.local;PORT=1500;DATABASE=QVXGERAL;UID=sa;PWD=pw" + tail;
  // Unquoted, the semicolon would end the password at "x" and DATABASE=master would count as a
  // keyword. In braces all of it stays the password.
  QTest::addRow("password that tries to add a keyword")
      << "SRV01"
      << "sa"
      << "x;DATABASE=master"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID=sa;"
         "PWD={x;DATABASE=master}" +
             tail;
  // FreeTDS takes a value as it stands up to the next ";" and undoes no
  // doubled brace: braces alone need no quoting.
  QTest::addRow("password with braces")
      << "SRV01"
      << "sa"
      << "a}b{c"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID=sa;PWD=a}b{c" + tail;
  // The semicolon calls for braces, and the "}" inside does no harm because a "c" follows it and
  // not a ";".
  QTest::addRow("password with a semicolon and a brace")
      << "SRV01"
      << "sa"
      << "a;b}c"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID=sa;PWD={a;b}c}" + tail;
  // A value that begins with "{" would be taken for a braced one, so it is wrapped in braces
  // itself: "{x" becomes "{{x}".
  QTest::addRow("password opening with a brace")
      << "SRV01"
      << "sa"
      << "{x"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID=sa;PWD={{x}" + tail;
  // A braced value ends at the first "};": nothing can carry one.
  QTest::addRow("password that closes a brace early: refused") << "SRV01"
                                                               << "sa"
                                                               << "p};UID=x"
                                                               << "FreeTDS"
                                                               << "";
  // The user name goes through the same quoting as the password.
  QTest::addRow("user with a semicolon")
      << "SRV01"
      << "a;b"
      << "pw"
      << "FreeTDS"
      << "DRIVER={FreeTDS};SERVER=SRV01;PORT=1433;DATABASE=QVXGERAL;UID={a;b};PWD=pw" + tail;
  // The driver is recognised in any letter case, yet its name goes into the string as it was
  // given.
  QTest::addRow("FreeTDS named in other letters") << "SRV01"
                                                  << "sa"
                                                  << "pw"
                                                  << "freetds"
                                                  << "DRIVER={freetds};SERVER=SRV01;PORT=1433;"
                                                     "DATABASE=QVXGERAL;UID=sa;PWD=pw" +
                                                         tail;
  // Microsoft's drivers (Windows): the standard's keywords, the port after
  // a comma, values braced with a doubled "}" where they need it.
  const QString msodbc = "ODBC Driver 18 for SQL Server";
  QTest::addRow("Microsoft's driver")
      << "SRV01"
      << "sa"
      << "pw" << msodbc
      << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV01,1433;DATABASE=QVXGERAL;UID=sa;PWD=pw";
  // Whichever separator the server came with, these drivers get a comma: "srv.local:1500" becomes
  // "srv.local,1500", with no PORT keyword.
  QTest::addRow("Microsoft's driver, a port")
      << "srv.local:1500"
      << "sa"
      << "pw" << msodbc
      << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv."
         "local,1500;DATABASE=QVXGERAL;UID=sa;PWD=pw";
  QTest::addRow("the old SQL Server driver")
      << "SRV01"
      << "sa"
      << "pw"
      << "SQL Server"
      << "DRIVER={SQL Server};SERVER=SRV01,1433;DATABASE=QVXGERAL;UID=sa;PWD=pw";
  QTest::addRow("Microsoft's driver, a password that tries to add a keyword")
      << "SRV01"
      << "sa"
      << "x;DATABASE=master" << msodbc
      << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV01,1433;DATABASE=QVXGERAL;UID=sa;"
         "PWD={x;DATABASE=master}";
  // Doubling makes the brace part of the value: "p};UID=x" is sent as "{p}};UID=x}". The same
  // password is refused for FreeTDS, which undoes no doubled brace.
  QTest::addRow("Microsoft's driver, a password that closes a brace")
      << "SRV01"
      << "sa"
      << "p};UID=x" << msodbc
      << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV01,1433;DATABASE=QVXGERAL;UID=sa;"
         "PWD={p}};UID=x}";
  // The braces keep the blanks as part of the password.
  QTest::addRow("Microsoft's driver, a password with blanks around it")
      << "SRV01"
      << "sa"
      << " pw " << msodbc
      << "DRIVER={ODBC Driver 18 for SQL Server};SERVER=SRV01,1433;DATABASE=QVXGERAL;UID=sa;"
         "PWD={ pw }";
  // The NUL is joined on as a QChar because a plain C string converted to QString would end at it,
  // and the row would test just "a".
  QTest::addRow("Microsoft's driver, a NUL: refused")
      << "SRV01"
      << "sa" << QStringLiteral("a") + QChar(0) + "b" << msodbc << "";
}

// The database name is the same for every row; the rest comes from the row.
void TestDialectTexts::sqlServerConnectionString() {
  QFETCH(QString, server);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, driver);
  QFETCH(QString, expected);
  ConnectionParams p;
  p.engine = "sqlserver";
  p.serverName = server;
  p.databaseName = "QVXGERAL";
  p.userName = user;
  p.password = password;
  p.odbcDriver = driver;
  // A real connection string is never empty, so an empty expectation can stand for a refusal: the
  // call must throw and not return some altered string.
  if (expected.isEmpty())
    QVERIFY_THROWS_EXCEPTION(DbError, SqlServerEngine::connectionString(p));
  else
    QCOMPARE(SqlServerEngine::connectionString(p), expected);
}

// The loop covers the statements that differ between engines in a word or two; those with a shape
// of their own follow it one by one.
void TestDialectTexts::statements_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("rendered");
  QTest::addColumn<QString>("expected");
  const QStringList defs{"EMPRESA int", "PROGRAMA varchar(10)"};
  for (const char* name : {"sqlite", "postgresql", "sqlserver"}) {
    const auto e = makeEngine(name);
    const QString n = name;
    const bool ss = n == "sqlserver";
    // SQLite's rows expect ADD COLUMN, the other two the bare ADD, which SQL Server requires.
    const QString add =
        n == "sqlite" ? "ALTER TABLE UTILEMPR ADD COLUMN " : "ALTER TABLE UTILEMPR ADD ";
    // Starts with a blank, so that it can follow a type directly and vanish without trace on the
    // engines that have none.
    const QString collate = ss ? " COLLATE SQL_Latin1_General_CP1_CI_AS" : "";
    // SQL Server hears that a column allows NULL; its own default may not.
    const QString null = ss ? " NULL" : "";
    // The last argument asks for the collation. On SQL Server this gives "COPIAS varchar(1)
    // COLLATE SQL_Latin1_General_CP1_CI_AS NULL", on the others just "COPIAS varchar(1)".
    QTest::addRow("%s/add text column with collation", name)
        << n << e->addColumn("UTILEMPR", "COPIAS", "varchar(1)", {}, true)
        << add + "COPIAS varchar(1)" + collate + null;
    QTest::addRow("%s/add text column without collation", name)
        << n << e->addColumn("UTILEMPR", "COPIAS", "varchar(1)", {}, false)
        << add + "COPIAS varchar(1)" + null;
    // Asking for a collation must have no effect on a column that is not text: SQL Server rejects
    // COLLATE on an integer.
    QTest::addRow("%s/add integer column, no collation", name)
        << n << e->addColumn("UTILEMPR", "TOPPOS", "integer", {}, true)
        << add + "TOPPOS integer" + null;
    // A default brings NOT NULL with it and takes the place of the NULL of the rows above. The
    // type in capitals must still be seen as text and get its collation.
    QTest::addRow("%s/add NOT NULL with default", name)
        << n << e->addColumn("UTILEMPR", "CACHECOIS", "VARCHAR(1)", "'N'", true)
        << add + "CACHECOIS VARCHAR(1)" + collate + " NOT NULL DEFAULT 'N'";
    QTest::addRow("%s/text collation", name) << n << e->textCollation() << collate;
    QTest::addRow("%s/create table", name)
        << n << e->createTable("T", defs) << "CREATE TABLE T (EMPRESA int, PROGRAMA varchar(10))";
  }
  const auto sqlite = makeEngine("sqlite");
  const auto pg = makeEngine("postgresql");
  const auto ss = makeEngine("sqlserver");
  // SQLite has no statement to change a column's type. This one changes nothing and reads no rows,
  // but it names the column and so fails when the column is missing.
  QTest::addRow("sqlite/alter column type")
      << "sqlite" << sqlite->alterColumnType("EMPRESAS", "MTBDCONTAB", "VARCHAR(40)")
      << "SELECT MTBDCONTAB FROM EMPRESAS WHERE 1=0";
  QTest::addRow("postgresql/alter column type")
      << "postgresql" << pg->alterColumnType("EMPRESAS", "MTBDCONTAB", "VARCHAR(40)")
      << "ALTER TABLE EMPRESAS ALTER COLUMN MTBDCONTAB TYPE VARCHAR(40)";
  QTest::addRow("sqlserver/alter column type")
      << "sqlserver" << ss->alterColumnType("EMPRESAS", "MTBDCONTAB", "VARCHAR(40)")
      << "ALTER TABLE EMPRESAS ALTER COLUMN MTBDCONTAB VARCHAR(40)";
  QTest::addRow("sqlite/create if missing")
      << "sqlite" << sqlite->createTableIfMissing("ACTUAL_VERSAO", defs)
      << "CREATE TABLE IF NOT EXISTS ACTUAL_VERSAO (EMPRESA int, PROGRAMA varchar(10))";
  QTest::addRow("postgresql/create if missing")
      << "postgresql" << pg->createTableIfMissing("ACTUAL_VERSAO", defs)
      << "CREATE TABLE IF NOT EXISTS ACTUAL_VERSAO (EMPRESA int, PROGRAMA varchar(10))";
  // SQL Server has no CREATE TABLE IF NOT EXISTS, so the catalogue is asked first. The IF governs
  // just the one statement after it.
  QTest::addRow("sqlserver/create if missing")
      << "sqlserver" << ss->createTableIfMissing("ACTUAL_VERSAO", defs)
      << "if not exists (select * from dbo.sysobjects where id = "
         "object_id(N'[dbo].[ACTUAL_VERSAO]') and OBJECTPROPERTY(id, N'IsUserTable') = 1)\n"
         "CREATE TABLE [dbo].[ACTUAL_VERSAO] (EMPRESA int, PROGRAMA varchar(10)) ON [PRIMARY]";
  // The separator stands between statements and not after the last one.
  QTest::addRow("sqlite/batch") << "sqlite" << sqlite->batch({"A", "B"}) << "A;\nB";
  QTest::addRow("postgresql/batch") << "postgresql" << pg->batch({"A", "B"}) << "A;\nB";
  // Transact-SQL needs no semicolon between these statements, so a line break is enough.
  QTest::addRow("sqlserver/batch") << "sqlserver" << ss->batch({"A", "B", "C"}) << "A\nB\nC";

  // Transactions that take turns: SQLite's one write lock from the begin,
  // a lock of the resource's own elsewhere, released by the transaction's end.
  QTest::addRow("sqlite/turn begin") << "sqlite" << sqlite->turnBegin() << "BEGIN IMMEDIATE";
  // BEGIN IMMEDIATE has already taken the write lock, so no lock statement is left to run.
  QTest::addRow("sqlite/turn lock") << "sqlite" << sqlite->lockStatement() << "";
  // The begin has nothing of its own here, as the turn is taken by the lock statement inside the
  // transaction.
  QTest::addRow("postgresql/turn begin") << "postgresql" << pg->turnBegin() << "";
  // The advisory lock takes a number, so the resource's text is hashed to 64 bits. Two texts with
  // the same hash would wait for each other, which costs time but breaks no turn.
  QTest::addRow("postgresql/turn lock")
      << "postgresql" << pg->lockStatement()
      << "SELECT pg_advisory_xact_lock(hashtextextended(:LockResource, 0))";
  // SQL Server's catalogue, which cannot be asked here.
  QTest::addRow("sqlserver/index led by a column")
      << "sqlserver" << ss->leadingIndexQuery()
      << "SELECT 1 AS FOUND FROM sys.index_columns ic JOIN sys.columns c "
         "ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
         "WHERE ic.object_id = OBJECT_ID(:TableName) AND ic.key_ordinal = 1 "
         "AND c.name = :ColumnName";
  QTest::addRow("sqlserver/turn begin") << "sqlserver" << ss->turnBegin() << "";
  // sp_getapplock reports a failure by a negative result, such as -1 for a wait that timed out,
  // and raises no error. The RAISERROR turns that into one; without it the caller would go on
  // without the lock. The owner 'Transaction' needs an open transaction and ties the lock to its
  // end.
  QTest::addRow("sqlserver/turn lock")
      << "sqlserver" << ss->lockStatement()
      << "DECLARE @qsLock int;\n"
         "EXEC @qsLock = sp_getapplock @Resource = :LockResource, @LockMode = 'Exclusive', "
         "@LockOwner = 'Transaction';\n"
         "IF @qsLock < 0 RAISERROR('sp_getapplock: %d', 16, 1, @qsLock)";
  // The write-back deletes every engine runs as they stand: a NULL key column
  // matches a NULL old value.
  QTest::addRow("sqlserver/handover delete")
      << "sqlserver" << central::paramutilUpdates().deleteSql
      << "delete from PARAMUTIL where "
         "(COMP_NAME = :OLD_COMP_NAME or coalesce(COMP_NAME, :OLD_COMP_NAME) is null) and "
         "(UTIL = :OLD_UTIL or coalesce(UTIL, :OLD_UTIL) is null) and "
         "(EMPNRO = :OLD_EMPNRO or coalesce(EMPNRO, :OLD_EMPNRO) is null) and "
         "(APLICACAO = :OLD_APLICACAO or coalesce(APLICACAO, :OLD_APLICACAO) is null)";
  // The coalesce is null only when column and old value both are, the case that "=" does not
  // match. A column holding 'PC1' against an old value of NULL fails both halves, and the row
  // stays.
  QTest::addRow("sqlserver/installed version delete")
      << "sqlserver" << central::versaolocalUpdates().deleteSql
      << "delete from VERSAOLOCAL where "
         "(COMP_NAME = :OLD_COMP_NAME or coalesce(COMP_NAME, :OLD_COMP_NAME) is null) and "
         "(DESC_PROG = :OLD_DESC_PROG or coalesce(DESC_PROG, :OLD_DESC_PROG) is null)";
}

void TestDialectTexts::statements() {
  QFETCH(QString, engine);
  QFETCH(QString, rendered);
  QFETCH(QString, expected);
  // Makes sure that the name in the row leads to the engine of that name.
  QCOMPARE(makeEngine(engine)->name(), engine);
  QCOMPARE(rendered, expected);
}

void TestDialectTexts::columnTypes_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("expected");
  // One column type with the name each engine is expected to give it.
  struct Row {
    ColumnType type;
    const char* name;
    const char* sqlite;
    const char* postgresql;
    const char* sqlserver;
  };
  // columnTypes() asks for a size of 30 with every type, and text alone may show it. PostgreSQL's
  // numeric(19,4) keeps the four decimals of SQL Server's money.
  const Row rows[] = {
      {ColumnType::Integer, "integer", "integer", "integer", "int"},
      {ColumnType::SmallInt, "smallint", "smallint", "smallint", "smallint"},
      {ColumnType::Text, "text", "varchar(30)", "varchar(30)", "varchar(30)"},
      {ColumnType::DateTime, "date-time", "datetime", "timestamp", "datetime"},
      {ColumnType::Money, "money", "numeric", "numeric(19,4)", "money"},
      {ColumnType::Float, "float", "real", "double precision", "float"},
  };
  for (const Row& r : rows) {
    // The type travels through the data table as an int and is cast back to ColumnType in the
    // test.
    QTest::addRow("sqlite/%s", r.name) << "sqlite" << int(r.type) << r.sqlite;
    QTest::addRow("postgresql/%s", r.name) << "postgresql" << int(r.type) << r.postgresql;
    QTest::addRow("sqlserver/%s", r.name) << "sqlserver" << int(r.type) << r.sqlserver;
  }
}

void TestDialectTexts::columnTypes() {
  QFETCH(QString, engine);
  QFETCH(int, type);
  QFETCH(QString, expected);
  QCOMPARE(makeEngine(engine)->columnType(ColumnType(type), 30), expected);
}

// Builds the expected batch column by column, so the order of the names in the loop is the order
// of the statements in the text.
void TestDialectTexts::widenCompanyColumns_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("expected");
  QStringList ss, pg;
  // Each column is altered only when it is not VARCHAR(40) already: the ALTER
  // would lock EMPRESAS against every reader even to change nothing.
  for (const QString c :
       {"MTBDCONTAB", "MTBDFACTURA", "MTBDSALARIOS", "MTBDESPECIF01", "MTBDESPECIF02"}) {
    // max_length counts bytes, which for varchar is the declared size, 40 here. The type is
    // checked too, since another type may have the same length in bytes.
    ss << "IF NOT EXISTS (SELECT * FROM sys.columns WHERE object_id = OBJECT_ID(N'EMPRESAS') "
          "AND name = N'" +
              c +
              "' AND system_type_id = TYPE_ID(N'varchar') AND max_length = 40)\n"
              "ALTER TABLE EMPRESAS ALTER COLUMN " +
              c + " VARCHAR(40)";
    // PostgreSQL stores unquoted names in lower case, so attname is compared with the lowered
    // name, while regclass folds EMPRESAS by itself. Dropped columns keep an entry in pg_attribute
    // and must be left out. Plain SQL has no IF, hence the DO block.
    pg << "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = "
          "'EMPRESAS'::regclass AND attname = '" +
              c.toLower() +
              "' AND NOT attisdropped AND format_type(atttypid, atttypmod) = "
              "'character varying(40)') THEN ALTER TABLE EMPRESAS ALTER COLUMN " +
              c + " TYPE VARCHAR(40); END IF; END$$";
  }
  // The statements are joined as each engine's batch() does it: a line break here, a semicolon and
  // a line break for PostgreSQL.
  QTest::addRow("sqlserver") << "sqlserver" << ss.join('\n');
  QTest::addRow("postgresql") << "postgresql" << pg.join(";\n");
}

void TestDialectTexts::widenCompanyColumns() {
  QFETCH(QString, engine);
  QFETCH(QString, expected);
  QCOMPARE(central::alterEmpresas(*makeEngine(engine)), expected);
}

QTEST_GUILESS_MAIN(TestDialectTexts)
#include "tst_DialectTexts.moc"
