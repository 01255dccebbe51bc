/*
 * Exercises the database connection layer end to end: opening, refusing and retrying connections,
 * running statements, batches and transactions, and reading names out of SQL text. Connection
 * tests fill a ConnectionParams, hand it to Connection::open and then either use the connection or
 * inspect the DbError it throws. Tests that take an engine column run the same body once per row,
 * each against its own TestDatabase. Local listeners stand in for servers that start late, stay
 * silent or hang up. The tests share Qt's process-wide list of connection names, so several check
 * its size to prove that a failed open left nothing registered.
 */
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "EngineRows.h"
#include "LateForwarder.h"
#include "PgSkip.h"
#include "TdsLoginListener.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Statement.h"

using namespace qs;

namespace {

// Reads the first column of the first row. The column is looked up by the name the engine gave it,
// because an unaliased COUNT(*) or SUM(N) is called differently by SQLite and PostgreSQL.
int count(Connection& c, const QString& sql) {
  Query q(c, sql);
  q.open();
  return q.integer(q.columnNames().value(0));
}

// A port on which nothing listens: one the system just handed out and took
// back.
quint16 closedPort() {
  // Port 0 lets the system choose. The number has to be read before close(), since a server that
  // is not listening reports port 0.
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

// Starting point for the SQL Server tests, which replace the fields they are about. The address
// uses the driver's "host,port" form, with a comma rather than a colon.
ConnectionParams sqlServerParams(quint16 port) {
  ConnectionParams p;
  p.engine = QStringLiteral("sqlserver");
  // FreeTDS on every system: under Wine, Windows' ODBC hands the calls on to
  // this machine's unixODBC, where tdsodbc registers it.
  p.odbcDriver = QStringLiteral("FreeTDS");
  p.serverName = QStringLiteral("127.0.0.1,%1").arg(port);
  p.databaseName = QStringLiteral("QVXGERAL");
  p.userName = QStringLiteral("sa");
  p.password = QStringLiteral("x");
  // The semicolon is deliberate: it separates keywords in an ODBC connection string, and
  // sqlServerLogin expects the name to arrive whole.
  p.applicationName = QStringLiteral("QuilletSoftMenu PC;01");
  // Bounds the wait in the row whose port accepts and never answers.
  p.loginTimeoutSeconds = 2;
  return p;
}

}  // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once for each row that
// the slot of the same name ending in _data adds. The class has no data members, so a test gets
// all its state from its own locals; a fixture that outlived its test would upset the later checks
// on the number of connections. Q_OBJECT in a .cpp file is why the moc file is included at the
// end.
class TestConnection : public QObject {
  Q_OBJECT

 private slots:
  void missingSqliteFileIsNeverCreated();
  void sqliteSharesItsFile();
  void sqliteStaysInItsDataFolder_data();
  void sqliteStaysInItsDataFolder();
  void unknownEngineIsRefused();
  void refusedPostgresLogin();
  void connectTriedAgainOnlyWhenItMayPass_data();
  void connectTriedAgainOnlyWhenItMayPass();
  void sqlServerWithoutServerFailsFast_data();
  void sqlServerWithoutServerFailsFast();
  void sqlServerLogin_data();
  void sqlServerLogin();
  void postgresApplicationName();
  void namedParameters_data() { addEngineRows(); }
  void namedParameters();
  void batchRunsEveryStatement_data() { addEngineRows(); }
  void batchRunsEveryStatement();
  void batchErrorCarriesEngineText_data() { addEngineRows(); }
  void batchErrorCarriesEngineText();
  void readOnlyConnectionChangesNothing_data() { addEngineRows(); }
  void readOnlyConnectionChangesNothing();
  void transactions_data() { addEngineRows(); }
  void transactions();
  void statementErrorCarriesEngineText_data() { addEngineRows(); }
  void statementErrorCarriesEngineText();
  void parameterNames_data();
  void parameterNames();
  void tableNames_data();
  void tableNames();
};

void TestConnection::missingSqliteFileIsNeverCreated() {
  TestDatabase existing;  // a station root to point next to
  ConnectionParams p = existing.params();
  // Only the server name changes, so the path leads to a sibling folder that does not exist under
  // a data folder that does.
  p.serverName = QStringLiteral("SRVERRADO");
  const QString file = QDir(p.sqliteDataFolder).filePath("SRVERRADO/QVXGERAL.sqlite");
  try {
    Connection::open(p);
    // QFAIL returns from the test instead of throwing DbError, so the handler below sees only what
    // open threw. The other tests of this shape rely on the same thing.
    QFAIL("a missing database file was opened");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(file)), qPrintable(e.text()));
  }
  QVERIFY(!QFileInfo::exists(file));
  // The folder is checked as well: SQLite cannot create a file in a missing folder, but code that
  // prepared the folder first would make that possible.
  QVERIFY(!QFileInfo::exists(QFileInfo(file).path()));
  // The connection it tried is gone: only the fixture's own remains.
  QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
}

void TestConnection::sqliteSharesItsFile() {
  TestDatabase db;
  auto other = db.openAnother();
  // Both connections are asked because the two settings live in different places: SQLite keeps WAL
  // mode in the file, while busy_timeout belongs to one connection and must be set on each. The
  // timeout is in milliseconds, so 1000 means at least one second of waiting for a lock.
  for (Connection* c : {&db.connection(), other.get()}) {
    Query mode(*c, "PRAGMA journal_mode");
    mode.open();
    QCOMPARE(mode.value(mode.columnNames().value(0)).toString(), QString("wal"));
    Query timeout(*c, "PRAGMA busy_timeout");
    timeout.open();
    QVERIFY2(timeout.integer(timeout.columnNames().value(0)) >= 1000,
             qPrintable(timeout.text(timeout.columnNames().value(0))));
  }
  // A reader on the other connection does not block a writer here.
  db.connection().execute("CREATE TABLE W (N integer)");
  other->begin();
  // This read, inside the open transaction, is what holds the snapshot while the other connection
  // inserts. In rollback-journal mode the reader's lock would keep that insert from committing.
  // Once the transaction ends, the next count sees the new row: 0 becomes 1.
  QCOMPARE(count(*other, "SELECT COUNT(*) FROM W"), 0);
  db.connection().execute("INSERT INTO W (N) VALUES (1)");
  other->commit();
  QCOMPARE(count(*other, "SELECT COUNT(*) FROM W"), 1);
}

// The file is looked up as data folder, server name, then database name plus ".sqlite". Starting
// from minha/Dados, the first row climbs two levels into outra, the second stays in minha/Dados
// itself, and the third enters SRV01 and climbs three levels to reach outra.
void TestConnection::sqliteStaysInItsDataFolder_data() {
  QTest::addColumn<QString>("serverName");
  QTest::addColumn<QString>("databaseName");
  QTest::addRow("server name up to another station's folder") << "../../outra/Dados/SRV01"
                                                              << "QVXGERAL";
  QTest::addRow("server name naming the data folder") << "."
                                                      << "QVXGERAL";
  QTest::addRow("database name with folders") << "SRV01"
                                              << "../../../outra/Dados/SRV01/QVXGERAL";
}

void TestConnection::sqliteStaysInItsDataFolder() {
  QFETCH(QString, serverName);
  QFETCH(QString, databaseName);
  // Two stations side by side; every name above leads to a file that exists.
  QTemporaryDir site;
  QVERIFY(site.isValid());
  // The files must exist, or open could fail merely because one is missing and the test would
  // prove nothing. SRV01 under minha is needed too, as the third row's path passes through it. An
  // empty file is enough, since SQLite takes one for an empty database.
  for (const char* file : {"outra/Dados/SRV01/QVXGERAL.sqlite", "minha/Dados/QVXGERAL.sqlite",
                           "minha/Dados/SRV01/QVXGERAL.sqlite"}) {
    QVERIFY(QDir().mkpath(QFileInfo(site.filePath(file)).path()));
    QFile f(site.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  // No engine is set here, so the check for "motor sqlite" in the message also relies on sqlite
  // being the default.
  ConnectionParams p;
  p.sqliteDataFolder = site.filePath("minha/Dados");
  p.serverName = serverName;
  p.databaseName = databaseName;
  try {
    Connection::open(p);
    QFAIL("a database outside its server's folder was opened");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    QVERIFY2(e.text().contains(QStringLiteral("motor sqlite")), qPrintable(e.text()));
  }
  // This test has no TestDatabase of its own, so the expected count is 0, not the 1 that remains
  // beside a fixture.
  QCOMPARE(QSqlDatabase::connectionNames().size(), 0);
}

void TestConnection::unknownEngineIsRefused() {
  ConnectionParams p;
  p.engine = QStringLiteral("oracle");
  try {
    Connection::open(p);
    QFAIL("an unknown engine was accepted");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    QVERIFY2(e.text().contains("oracle"), qPrintable(e.text()));
  }
  // Engine names are matched with their case: "sqlite" is known, "SQLITE" is refused.
  QVERIFY_THROWS_EXCEPTION(DbError, makeEngine(QStringLiteral("SQLITE")));
}

void TestConnection::refusedPostgresLogin() {
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  // Server address and database come from the fixture's working parameters; only the credentials
  // are replaced, so the refusal can come only from the login.
  ConnectionParams p = TestDatabase::postgresParams(QStringLiteral("postgres"));
  p.userName = QStringLiteral("qs_no_such_user");
  p.password = QStringLiteral("wrong");
  try {
    Connection::open(p);
    QFAIL("a login with an unknown user was accepted");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    // The server's own words, naming the user it refused.
    QVERIFY2(e.text().contains("qs_no_such_user"), qPrintable(e.text()));
  }
  QCOMPARE(QSqlDatabase::connectionNames().size(), 0);
}

void TestConnection::connectTriedAgainOnlyWhenItMayPass_data() {
  QTest::addColumn<int>("closedForMs");  // before the server's port takes connections
  QTest::addColumn<bool>("rightPassword");
  QTest::addColumn<bool>("connects");
  // The first attempts meet a closed port, so open has to keep trying for at least 800 ms to pass
  // this row.
  QTest::addRow("server still starting") << 800 << true << true;
  // The port is open from the start, so a second attempt would be accepted and show up in the
  // forwarder's count.
  QTest::addRow("wrong password: refused at once, never again") << 0 << false << false;
}

void TestConnection::connectTriedAgainOnlyWhenItMayPass() {
  QFETCH(int, closedForMs);
  QFETCH(bool, rightPassword);
  QFETCH(bool, connects);
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  ConnectionParams p = TestDatabase::postgresParams(QStringLiteral("postgres"));
  const quint16 serverPort = quint16(p.serverName.section(QLatin1Char(':'), -1).toUInt());
  QVERIFY(serverPort > 0);
  LateForwarder late(std::chrono::milliseconds(closedForMs), serverPort);
  p.serverName = QStringLiteral("127.0.0.1:%1").arg(late.port());
  if (!rightPassword) p.password += QStringLiteral("-errada");
  try {
    auto c = Connection::open(p);
    // Reached only if the login succeeded, so it fails the row with the wrong password. That row
    // therefore needs a server that really checks passwords.
    QVERIFY(connects);
    QCOMPARE(count(*c, QStringLiteral("SELECT 1")), 1);
  } catch (const DbError& e) {
    QVERIFY2(!connects, qPrintable(e.text()));
    QVERIFY2(e.text().contains(QStringLiteral("password authentication failed")),
             qPrintable(e.text()));
  }
  // Refused sockets never reach the port's accept: one login reached it.
  QCOMPARE(late.accepted(), 1);
}

void TestConnection::sqlServerWithoutServerFailsFast_data() {
  QTest::addColumn<bool>("accepting");
  QTest::addRow("closed port") << false;
  QTest::addRow("port that accepts and never answers") << true;
}

void TestConnection::sqlServerWithoutServerFailsFast() {
  QFETCH(bool, accepting);
  // On a CI machine a missing driver is a failure, not a skip, so that an incomplete setup cannot
  // pass for a successful run.
  const bool ci = qEnvironmentVariable("CI") == QLatin1String("true");
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) {
    if (ci) QFAIL("CI=true: Qt's ODBC driver is not installed");
    QSKIP("Qt's ODBC driver (QODBC) is not installed");
  }
  QTcpServer silent;  // the kernel accepts; nobody ever answers
  quint16 port = 0;
  if (accepting) {
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    port = silent.serverPort();
  } else {
    port = closedPort();
  }
  try {
    Connection::open(sqlServerParams(port));
    QFAIL("a SQL Server connection without a server succeeded");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    // These texts come from the ODBC driver manager when it cannot load or find the driver. They
    // arrive with the same error kind as a dead server, so only the text tells a machine without
    // FreeTDS from the failure under test.
    if (e.text().contains("Can't open lib") || e.text().contains("Data source name not found")) {
      if (ci) QFAIL(qPrintable("CI=true: FreeTDS is not registered: " + e.text()));
      QSKIP(qPrintable("FreeTDS is not registered with unixODBC: " + e.text()));
    }
    // The driver's text: it names the ODBC layer, not ours.
    QVERIFY2(e.text().contains("ODBC") || e.text().contains("FreeTDS") || e.text().contains("TDS"),
             qPrintable(e.text()));
  }
}

// What reaches the server is what the credential library and the alias
// hold, character for character, whatever the connection string's syntax
// makes of ";", "{" and "}". A value the driver would cut or read as more
// keywords is refused before anything is sent, saying which value it is and
// never showing it.
void TestConnection::sqlServerLogin_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("database");
  QTest::addColumn<QString>("refusal");  // the value the message names; empty: it arrives

  // Adds a row that varies only the password and expects it to arrive unchanged.
  const auto password = [](const char* name, const QString& text) {
    QTest::addRow("%s", name) << "sa" << text << "QVXGERAL"
                              << "";
  };
  password("plain", "segredo");
  password("closing brace in the password", "a}b");
  password("doubled closing braces", "a}}b}");
  password("password that tries to add a keyword", "x;DATABASE=master");
  password("password that starts with a brace", "{abc");
  password("braces inside", "a{b}c");
  password("semicolon and opening brace", "p;q{r");
  password("semicolon and closing brace", "a;b}c");
  password("semicolon, ending in a brace", "a;b}");
  password("braced all through", "{a;b}");
  password("a driver keyword after a closing brace", "a}b;DRIVER=nothing;");
  password("accented letters", u"acção-çã"_qs);
  QTest::addRow("closing brace in the user") << "qvx}adm"
                                             << "pw"
                                             << "QVXGERAL"
                                             << "";
  QTest::addRow("user with a closing brace and a semicolon") << "a}b;c"
                                                             << "pw"
                                                             << "QVXGERAL"
                                                             << "";
  // The outer blanks belong to the values: trimming either one would change the credentials.
  QTest::addRow("blanks kept") << " sa "
                               << " p w "
                               << "QVXGERAL"
                               << "";
  QTest::addRow("database with a semicolon") << "sa"
                                             << "pw"
                                             << "QVX;GERAL"
                                             << "";

  // From here on the rows are refused. They hold either a "}" directly followed by ";" or a NUL
  // character. The rows above may hold both signs, but never in that sequence: "a;b}c" arrives,
  // "a;b};c" does not.
  QTest::addRow("password closing a brace early") << "sa"
                                                  << "p};UID=x"
                                                  << "QVXGERAL"
                                                  << "A palavra-passe";
  QTest::addRow("password with a semicolon and a closing brace before one") << "sa"
                                                                            << "a;b};c"
                                                                            << "QVXGERAL"
                                                                            << "A palavra-passe";
  QTest::addRow("user closing a brace early") << "a};b"
                                              << "pw"
                                              << "QVXGERAL"
                                              << "O utilizador";
  // The length is passed because fromUtf16 would otherwise stop at the NUL and leave "ab"; 5
  // counts a, b, NUL, c and d.
  QTest::addRow("NUL in the password") << "sa" << QString::fromUtf16(u"ab\0cd", 5) << "QVXGERAL"
                                       << "A palavra-passe";
  QTest::addRow("NUL in the user") << QString::fromUtf16(u"s\0a", 3) << "pw"
                                   << "QVXGERAL"
                                   << "O utilizador";
  QTest::addRow("database closing a brace") << "sa"
                                            << "pw"
                                            << "{QVX};X"
                                            << "O nome";
}

// Open throws a Connection error in every row, because even a login that arrives is hung up on.
// What separates the two outcomes is the listener: a refused value must leave it without any
// connection, while an accepted one must leave a login whose fields equal the row's values.
void TestConnection::sqlServerLogin() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, database);
  QFETCH(QString, refusal);
  TdsLoginListener listener;
  QVERIFY(listener.port() != 0);
  ConnectionParams p = sqlServerParams(listener.port());
  p.userName = user;
  p.password = password;
  p.databaseName = database;
  try {
    Connection::open(p);
    QFAIL("a SQL Server login succeeded against a listener that hangs up");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Connection);
    if (!refusal.isEmpty()) {
      QVERIFY2(e.text().contains(refusal + " da base de dados central não pode ser enviado"),
               qPrintable(e.text()));
      // Holds for the rows that refuse the user or the database name too: whatever value is at
      // fault, the password stays out of the message.
      QVERIFY2(!e.text().contains(password), qPrintable(e.text()));
    }
  }
  QCOMPARE(QSqlDatabase::connectionNames().size(), 0);
  if (!refusal.isEmpty()) {
    QVERIFY(!listener.connected());
    return;
  }
  const std::optional<TdsLoginListener::Login> login = listener.login();
  QVERIFY2(login.has_value(), "no login reached the listener");
  QCOMPARE(login->user, user);
  QCOMPARE(login->password, password);
  QCOMPARE(login->database, database);
  // The program and the computer, which the server's views show.
  QCOMPARE(login->application, QStringLiteral("QuilletSoftMenu PC;01"));
}

// PostgreSQL's sessions name the program and the computer that opened them
// (pg_stat_activity, the server's log), quotes and backslashes included.
void TestConnection::postgresApplicationName() {
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  ConnectionParams p = TestDatabase::postgresParams(QStringLiteral("postgres"));
  // The value is 'a\b' once C++ has read the literal. In libpq's connection strings both the quote
  // and the backslash are special, so unescaped they would end the value early or vanish.
  p.applicationName = QStringLiteral("QuilletSoftMenu PC-01 'a\\b'");
  const std::unique_ptr<Connection> c = Connection::open(p);
  // Filtering by the backend's own process id leaves exactly this session's row, whatever other
  // sessions the server has.
  Query q(*c, QStringLiteral("SELECT application_name AS N FROM pg_stat_activity "
                             "WHERE pid = pg_backend_pid()"));
  q.open();
  // PostgreSQL folds the unquoted alias N to n, so reading it as "N" depends on column names being
  // matched without regard to case.
  QCOMPARE(q.value(0, QStringLiteral("N")).toString(), p.applicationName);
}

void TestConnection::namedParameters() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE T (A varchar(10), B varchar(10), C integer, D varchar(20))");
  // A name used twice, an empty text, a NULL, a colon inside a quoted text
  // and a parameter the statement does not name.
  c.execute("INSERT INTO T (A, B, C, D) VALUES (:Um, :Vazio, :Nada, 'hora 10:30 :Um')",
            {{"Um", "ana"}, {"Vazio", QString()}, {"Nada", QVariant()}, {"Extra", 1}});
  // Matches only if the null QString was stored as an empty text and is bound as one again, since
  // in SQL a comparison with NULL is never true. C goes from NULL to 7, so the 7 read below proves
  // that the row was found.
  c.execute("UPDATE T SET C = :N WHERE A = :Um AND B = :Vazio",
            {{"Um", "ana"}, {"N", 7}, {"Vazio", QString()}});
  Query q(c, "SELECT A, B, C, D FROM T");
  q.open();
  QCOMPARE(q.rowCount(), 1);
  QCOMPARE(q.text("A"), QString("ana"));
  QCOMPARE(q.value("B").isNull(), false);
  QCOMPARE(q.text("B"), QString(""));
  QCOMPARE(q.integer("C"), 7);
  QCOMPARE(q.text("D"), QString("hora 10:30 :Um"));
  QCOMPARE(count(c, "SELECT COUNT(*) FROM T WHERE B IS NULL"), 0);
}

void TestConnection::batchRunsEveryStatement() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  // The dialect joins the statements into the one text that executeBatch takes. The result depends
  // on all four: 1 + 2 gives 3, and the final update makes it 30.
  c.executeBatch(c.dialect().batch({"CREATE TABLE B1 (N integer)", "INSERT INTO B1 (N) VALUES (1)",
                                    "INSERT INTO B1 (N) VALUES (2)", "UPDATE B1 SET N = N * 10"}));
  QCOMPARE(count(c, "SELECT SUM(N) FROM B1"), 30);
}

void TestConnection::batchErrorCarriesEngineText() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE B2 (N integer)");
  try {
    // The second statement fails. Whether the first one's row survives is left open; the test asks
    // only that N = 2 is absent and that the connection still answers.
    c.executeBatch(c.dialect().batch(
        {"INSERT INTO B2 (N) VALUES (1)", "INSERT INTO NAOEXISTE (N) VALUES (2)"}));
    QFAIL("a batch with a missing table succeeded");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Statement);
    // Case is ignored because PostgreSQL folds unquoted names and reports naoexiste.
    QVERIFY2(e.text().contains("naoexiste", Qt::CaseInsensitive), qPrintable(e.text()));
  }
  // The connection is still usable afterwards.
  QCOMPARE(count(c, "SELECT COUNT(*) FROM B2 WHERE N = 2"), 0);
}

void TestConnection::readOnlyConnectionChangesNothing() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  db.connection().execute("CREATE TABLE R (N integer)");
  db.connection().execute("INSERT INTO R (N) VALUES (1)");
  // Must happen before the reader opens: SQLite cannot leave WAL mode while another connection has
  // the file open.
  if (engine == QLatin1String("sqlite")) {
    // A file in the rollback-journal mode that other programs may expect.
    Query mode(db.connection(), "PRAGMA journal_mode=DELETE");
    mode.open();
  }
  ConnectionParams params = db.params();
  params.readOnly = true;
  auto reader = Connection::open(params);

  QCOMPARE(count(*reader, "SELECT COUNT(*) FROM R"), 1);
  // Both statements go through execute and executeBatch, so neither path may let a change to rows
  // or to the schema through.
  for (const QString& sql : {QStringLiteral("INSERT INTO R (N) VALUES (2)"),
                             QStringLiteral("CREATE TABLE R2 (N integer)")}) {
    QVERIFY_THROWS_EXCEPTION(DbError, reader->execute(sql));
    QVERIFY_THROWS_EXCEPTION(DbError, reader->executeBatch(sql));
  }
  QCOMPARE(count(db.connection(), "SELECT COUNT(*) FROM R"), 1);
  // The journal mode is stored in the file, so switching it to WAL on opening would itself be a
  // change. It must still be "delete".
  if (engine == QLatin1String("sqlite")) {
    Query mode(*reader, "PRAGMA journal_mode");
    mode.open();
    QCOMPARE(mode.value(mode.columnNames().value(0)).toString(), QString("delete"));
  }
}

void TestConnection::transactions() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE TX (N integer)");

  c.begin();
  QVERIFY(c.inTransaction());
  c.execute("INSERT INTO TX (N) VALUES (1)");
  // A second begin is refused rather than nested, and the first transaction stays open for the
  // rollback that follows.
  QVERIFY_THROWS_EXCEPTION(DbError, c.begin());
  c.rollback();
  QVERIFY(!c.inTransaction());
  QCOMPARE(count(c, "SELECT COUNT(*) FROM TX"), 0);

  {
    // The guard begins the transaction and, unless commit() was called, rolls it back when the
    // scope ends.
    Transaction t(c);
    c.execute("INSERT INTO TX (N) VALUES (2)");
  }  // not committed: rolled back
  QVERIFY(!c.inTransaction());
  QCOMPARE(count(c, "SELECT COUNT(*) FROM TX"), 0);

  {
    Transaction t(c);
    c.execute("INSERT INTO TX (N) VALUES (3)");
    t.commit();
  }
  // Counting from a second connection proves the commit, since it cannot see uncommitted rows of
  // the first. The last line then requires commit to throw when no transaction is open.
  auto other = db.openAnother();
  QCOMPARE(count(*other, "SELECT COUNT(*) FROM TX WHERE N = 3"), 1);
  QVERIFY_THROWS_EXCEPTION(DbError, c.commit());
}

void TestConnection::statementErrorCarriesEngineText() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  try {
    // Takes the path of a single statement with a bound parameter, where the batch test above
    // covers joined statements without any.
    db.connection().execute("UPDATE TABELAAUSENTE SET N = :N", {{"N", 1}});
    QFAIL("a statement on a missing table succeeded");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Statement);
    QVERIFY2(e.text().contains("tabelaausente", Qt::CaseInsensitive), qPrintable(e.text()));
  }
}

void TestConnection::parameterNames_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("names");
  QTest::addRow("plain") << "Select * from UTILEMPR Where UTIL = :WUtil Order By EMPNOME"
                         << QStringList{"WUtil"};
  // Names come in order of first appearance: :A, :OLD_A, :A gives A, OLD_A.
  QTest::addRow("repeated once") << "update T set A = :A where A = :OLD_A or B = :A"
                                 << QStringList{"A", "OLD_A"};
  QTest::addRow("no space before")
      << "Select * from PARAMUTIL\nWhere Comp_Name=:XCompStr" << QStringList{"XCompStr"};
  // All three quoting styles hide a colon: text in single quotes, and names in double quotes or in
  // SQL Server's brackets.
  QTest::addRow("quoted text") << "select ':Nao' , \":Nem\", [:Tambem] from T where a=:Sim"
                               << QStringList{"Sim"};
  // The double colon is PostgreSQL's cast, so "text" is a type and not a parameter.
  QTest::addRow("cast") << "select a::text from T where b = :B" << QStringList{"B"};
  // The comment ends at the line break, so :C on the next line counts again.
  QTest::addRow("comment") << "select 1 -- :Comentario\nfrom T where c = :C" << QStringList{"C"};
  QTest::addRow("time literal") << "select '10:30' from T" << QStringList{};
  // A doubled quote stands for one quote inside the text, so :Nao is still quoted and :D is not.
  QTest::addRow("escaped quote") << "select 'it''s :Nao' from T where d=:D" << QStringList{"D"};
}

void TestConnection::parameterNames() {
  QFETCH(QString, sql);
  QFETCH(QStringList, names);
  QCOMPARE(Statement::parameterNamesOf(sql), names);
}

void TestConnection::tableNames_data() {
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QStringList>("tables");
  QTest::addRow("select") << "Select * from PARAMUTIL\nWhere Comp_Name=:XCompStr"
                          << QStringList{"PARAMUTIL"};
  // One text may hold several statements; their tables are listed in the order they appear.
  QTest::addRow("insert, update, delete")
      << "insert into VERSAOLOCAL (A) values (:A); update EMPRESAS set A = 1;\n"
         "DELETE FROM PARAMUTIL where A = :OLD_A"
      << QStringList{"VERSAOLOCAL", "EMPRESAS", "PARAMUTIL"};
  // Names are compared without regard to case and the first spelling is kept, so "valores" adds
  // nothing to VALORES.
  QTest::addRow("joined, each once")
      << "SELECT * FROM VALORES a JOIN valores b ON b.K = a.K" << QStringList{"VALORES"};
  // The parenthesis after "from" opens a subquery and is no table name; T is found inside it, and
  // the alias x is not reported.
  QTest::addRow("a subquery's table")
      << "select * from (select N from T) x join U on 1 = 1" << QStringList{"T", "U"};
  // The words between the keyword and the name, IF NOT EXISTS and ONLY, have to be skipped, or
  // they would be taken for tables.
  QTest::addRow("created and altered")
      << "CREATE TABLE IF NOT EXISTS ACTUAL_VERSAO (A int); ALTER TABLE ONLY EMPRESAS ADD B int"
      << QStringList{"ACTUAL_VERSAO", "EMPRESAS"};
  QTest::addRow("quoted texts and comments name none")
      << "select 'from X', \"into Y\" from T -- update Z\nwhere a = 1" << QStringList{"T"};
  QTest::addRow("none") << "SELECT pg_advisory_xact_lock(hashtextextended(:LockResource, 0))"
                        << QStringList{};
}

void TestConnection::tableNames() {
  QFETCH(QString, sql);
  QFETCH(QStringList, tables);
  QCOMPARE(Statement::tableNamesOf(sql), tables);
}

QS_TEST_GUILESS_MAIN(TestConnection)
#include "tst_Connection.moc"
