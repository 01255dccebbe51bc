// The schema upgrade "01.000" -> "01.009" of a central database with 10,000
// UTILEMPR and 1,000 EMPRESAS rows, through the schema module, against the same
// statements sent straight through the engine's own client library (sqlite3,
// libpq) with the same per-step transactions. Fresh database for every
// measurement; the two sides take turns at going first. After every upgrade,
// outside the timing, the schema is checked: every table and column of a
// database made at "01.009" is there, the rows are all there with the values
// the steps set, and both sides left the same rows. Prints the medians and
// their ratio.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "TestDatabase.h"
#include "db/SqliteEngine.h"
#include "platform/Clock.h"
#include "schema/CentralTables.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

using namespace qs;

namespace {

// Each round builds and fills a new database for each side, times only the upgrade itself, then
// checks the result and compares digests of the rows. The schema module's side goes through
// SchemaUpgrade, while the other side runs nativeUpgrade over a NativeClient, whose SQLite and
// PostgreSQL forms hide the two client libraries. Both sides take their database from
// freshDatabase and pass through checkUpgraded, so a fast but wrong upgrade ends the program
// instead of giving a figure. Failures travel as exceptions up to main, which turns them into exit
// code 1.
constexpr int kUsers = 10000;
constexpr int kCompanies = 1000;
constexpr int kRuns = 6;  // even: each side goes first as often
constexpr double kGoal = 1.2;
// checkUpgraded looks for this same name as a literal in its SQL, so the two must change together.
const QString kServer = QStringLiteral("SRVBENCH");
// Sets the version to itself: no value changes, but the write takes the lock before the version is
// read. Without it, two upgrades running at once could both read the old version and both apply
// the step.
const QString kLock = QStringLiteral(
    "UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
const QString kRead =
    QStringLiteral("SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");

// Everything goes in within one transaction, as a commit for each of the 11,000 rows would make
// the filling very slow. The values are bound by position, so the order of the addBindValue calls
// must follow the column lists.
void fill(Connection& connection) {
  QSqlDatabase db = connection.database();
  db.transaction();
  QSqlQuery user(db);
  user.prepare(
      "INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL, LEFTMODULOBASE, HINTMODULOBASE, MODULOBASE, "
      "LEFTCONTAB, HINTCONTAB, CONTAB) VALUES (?, ?, ?, ?, ?, 'S', ?, ?, 'N')");
  for (int i = 0; i < kUsers; ++i) {
    // The remainder picks the company and the quotient the user: row 1234 is user U1 in company
    // 234. Each of the ten users thus has every company once, and no pair of UTIL and EMPRESA
    // repeats, which rowsDigest needs for a fixed order.
    user.addBindValue(QStringLiteral("EMPRESA %1").arg(i % kCompanies));
    user.addBindValue(i % kCompanies);
    user.addBindValue(QStringLiteral("U%1").arg(i / kCompanies));
    user.addBindValue(i % 400);
    user.addBindValue(QStringLiteral("Módulo base"));
    // Every third row gets a typed NULL, the others a number: row 300 is NULL, row 301 holds 1.
    // The digest therefore covers NULLs as well as values.
    user.addBindValue(i % 3 ? QVariant(i % 300) : QVariant(QMetaType(QMetaType::Int)));
    user.addBindValue(QStringLiteral("Contabilidade"));
    if (!user.exec()) throw std::runtime_error("insert UTILEMPR failed");
  }
  QSqlQuery company(db);
  company.prepare(
      "INSERT INTO EMPRESAS (EMPNRO, NOME, BDCONTAB, BDDESIGNCONTAB, BDDESIGNFACTURA) "
      "VALUES (?, ?, ?, ?, ?)");
  for (int i = 0; i < kCompanies; ++i) {
    company.addBindValue(i);
    company.addBindValue(QStringLiteral("EMPRESA %1").arg(i));
    company.addBindValue(QStringLiteral("CONTAB%1").arg(i));
    // The two design columns start with text so that the check for empty strings after the upgrade
    // proves that the steps cleared them.
    company.addBindValue(QStringLiteral("DCONTAB%1").arg(i));
    company.addBindValue(QStringLiteral("DFACT%1").arg(i));
    if (!company.exec()) throw std::runtime_error("insert EMPRESAS failed");
  }
  db.commit();
}

// Creates the schema at number 0, the state before the first step, and fills it. The caller owns
// the database and must keep it alive while a client works on it.
std::unique_ptr<TestDatabase> freshDatabase(const QString& engine) {
  auto database = std::make_unique<TestDatabase>(engine);
  CentralSchema::create(database->connection(), 0, true);
  fill(database->connection());
  return database;
}

// One client library behind the few calls the upgrade needs.
class NativeClient {
 public:
  // bench deletes clients through this base type, so the destructor must be virtual for the
  // connection to be closed.
  virtual ~NativeClient() = default;
  virtual void exec(const QString& text) = 0;
  virtual QString readVersion() = 0;
  // The values go to the placeholders in the order in which these appear in the SQL; their names
  // are not looked at.
  virtual void execBound(const QString& sql, const QStringList& values) = 0;
};

class NativeSqlite : public NativeClient {
 public:
  // Without the create flag, a wrong path fails here instead of leaving a new, empty database. The
  // timeout makes a statement wait up to five seconds for a lock, since the test database has its
  // own connection to the same file.
  explicit NativeSqlite(const QString& file) {
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
      throw std::runtime_error("sqlite3_open_v2 failed");
    sqlite3_busy_timeout(db_, 5000);
  }
  ~NativeSqlite() override { sqlite3_close(db_); }
  void exec(const QString& text) override {
    char* message = nullptr;
    // sqlite3_exec runs all the statements in the text, so a whole batch can go in one call. The
    // error text belongs to SQLite and is copied before it is freed.
    if (sqlite3_exec(db_, text.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
      std::string error = message ? message : "sqlite3_exec failed";
      sqlite3_free(message);
      throw std::runtime_error(error);
    }
  }
  QString readVersion() override {
    sqlite3_stmt* statement = prepare(kRead);
    QString version;
    // The text belongs to the statement, so it is copied before the finalize. Without a row the
    // result stays empty, which nativeUpgrade reads as number 0.
    if (sqlite3_step(statement) == SQLITE_ROW)
      version = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return version;
  }
  void execBound(const QString& sql, const QStringList& values) override {
    sqlite3_stmt* statement = prepare(sql);
    // SQLITE_STATIC tells SQLite not to copy the bytes, so this list must live until the statement
    // has been stepped. Parameters count from 1, the list from 0.
    QList<QByteArray> texts;
    for (const QString& v : values) texts << v.toUtf8();
    for (int i = 0; i < texts.size(); ++i)
      sqlite3_bind_text(statement, i + 1, texts[i].constData(), int(texts[i].size()),
                        SQLITE_STATIC);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3_stmt* prepare(const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    return statement;
  }
  sqlite3* db_ = nullptr;
};

class NativePostgres : public NativeClient {
 public:
  explicit NativePostgres(const ConnectionParams& params) {
    // The server name may carry a port after its last colon: "db1:5433" gives host "db1" and port
    // "5433". Without a colon, or with one only at the very start, the name stays whole and the
    // port is 5432.
    QString host = params.serverName, port = QStringLiteral("5432");
    if (const int colon = host.lastIndexOf(':'); colon > 0) {
      port = host.mid(colon + 1);
      host.truncate(colon);
    }
    // The raw pointers below point into these byte arrays, which must outlive the connect call.
    // Keywords and values are matched by index, and both lists end with a null pointer.
    const QByteArray values[] = {host.toUtf8(), port.toUtf8(), params.databaseName.toUtf8(),
                                 params.userName.toUtf8(), params.password.toUtf8()};
    const char* keywords[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* raw[] = {values[0].constData(), values[1].constData(), values[2].constData(),
                         values[3].constData(), values[4].constData(), nullptr};
    conn_ = PQconnectdbParams(keywords, raw, 0);
    if (PQstatus(conn_) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_));
  }
  ~NativePostgres() override { PQfinish(conn_); }
  void exec(const QString& text) override { check(PQexec(conn_, text.toUtf8().constData())); }
  QString readVersion() override {
    PGresult* result = PQexec(conn_, kRead.toUtf8().constData());
    // A failed query and an empty result both give an empty version. The text is copied before
    // PQclear frees it.
    const QString version = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0
                                ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                                : QString();
    PQclear(result);
    return version;
  }
  void execBound(const QString& sql, const QStringList& values) override {
    // libpq numbers its parameters: $1, $2 ... in the order they appear.
    QString numbered = sql;
    QList<QByteArray> texts;
    for (int i = 0; i < values.size(); ++i) texts << values[i].toUtf8();
    int n = 0;
    // Each colon is taken as the start of a placeholder, so the SQL must hold no other colons.
    // "VERSAO=:WBDVERSAO, DATULTACT=:WMENUDATA" becomes "VERSAO=$1, DATULTACT=$2". A name that
    // appeared twice would get two numbers and need two values.
    for (qsizetype at = numbered.indexOf(':'); at >= 0; at = numbered.indexOf(':', at + 1)) {
      qsizetype end = at + 1;
      while (end < numbered.size() && (numbered[end].isLetterOrNumber() || numbered[end] == '_'))
        ++end;
      const QString placeholder = QStringLiteral("$%1").arg(++n);
      numbered.replace(at, end - at, placeholder);
    }
    std::vector<const char*> raw;
    for (const QByteArray& t : texts) raw.push_back(t.constData());
    // With no types given, the server infers them from the statement. With no lengths or formats,
    // the values go as null-terminated text.
    check(PQexecParams(conn_, numbered.toUtf8().constData(), int(raw.size()), nullptr, raw.data(),
                       nullptr, nullptr, 0));
  }

 private:
  // Takes ownership of the result and frees it on success and failure alike. The status must be
  // read before that, while the error message belongs to the connection and can still be read
  // afterwards.
  void check(PGresult* result) {
    const auto status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw std::runtime_error(PQerrorMessage(conn_));
  }
  PGconn* conn_ = nullptr;
};

// The upgrade as the schema module runs it, written against the client library.
void nativeUpgrade(NativeClient& client, const Dialect& dialect, const QDate& today) {
  // Each step has its own transaction, so a failure loses only the step in hand. The exception
  // leaves that transaction open, and closing the client's connection then rolls it back.
  for (const UpgradeStep& step : UpgradeStep::all()) {
    client.exec(QStringLiteral("BEGIN"));
    client.exec(kLock);
    // The number is the three characters after the dot: "01.004" gives 4, so steps up to 4 are
    // rolled back and passed over, and step 5 is the first to run. The rollback also releases the
    // lock.
    if (client.readVersion().mid(3, 3).toInt() >= step.number) {
      client.exec(QStringLiteral("ROLLBACK"));
      continue;
    }
    for (const StatementSet& set : step.sets) {
      if (set.hasParameter())
        client.execBound(set.statements(dialect).join('\n'), {kServer});
      else
        client.exec(set.batch(dialect));
    }
    // The new version is written in the same transaction as the step's changes, so the stored
    // version never runs ahead of the schema or behind it.
    client.execBound(
        "UPDATE ACTUAL_VERSAO SET VERSAO=:WBDVERSAO, DATULTACT=:WMENUDATA WHERE EMPRESA=9999 AND "
        "PROGRAMA='MENUGER'",
        {step.version(), today.toString(Qt::ISODate)});
    client.exec(QStringLiteral("COMMIT"));
  }
}

// Every table of the central schema with its columns, upper case, sorted.
QStringList schemaOf(Connection& connection) {
  // Field names are put in upper case because PostgreSQL folds unquoted names to lower case. A
  // table that does not exist yields an empty record, so its columns are simply absent from the
  // list and checkUpgraded reports them.
  QStringList columns;
  for (const TableDef* table : central::allTables()) {
    const QSqlRecord record = connection.database().record(table->name);
    for (int i = 0; i < record.count(); ++i)
      columns << table->name + QLatin1Char('.') + record.fieldName(i).toUpper();
  }
  columns.sort();
  return columns;
}

// Returns the first column of the first row as text; a query that fails or finds no row throws.
QString single(Connection& connection, const QString& sql) {
  QSqlQuery q(connection.database());
  if (!q.exec(sql) || !q.next()) throw std::runtime_error(qPrintable("failed: " + sql));
  return q.value(0).toString();
}

// A digest of every row of UTILEMPR and EMPRESAS, every column by name.
QByteArray rowsDigest(Connection& connection) {
  // The hash depends on the order of the rows, hence the ORDER BY on columns that fill makes
  // unique. NULL gets a marker of its own, so that it differs from an empty string.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  for (const char* sql : {"SELECT * FROM UTILEMPR ORDER BY UTIL, EMPRESA",
                          "SELECT * FROM EMPRESAS ORDER BY EMPNRO"}) {
    QSqlQuery q(connection.database());
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql))) throw std::runtime_error(sql);
    while (q.next()) {
      const QSqlRecord record = q.record();
      for (int i = 0; i < record.count(); ++i)
        hash.addData((record.fieldName(i).toUpper() + '=' +
                      (record.isNull(i) ? QStringLiteral("<null>") : record.value(i).toString()) +
                      ';')
                         .toUtf8());
    }
  }
  return hash.result();
}

// The upgraded database against one made at "01.009"; returns its rows'
// digest. Throws, naming `side`, at the first thing missing or wrong.
QByteArray checkUpgraded(Connection& connection, const QStringList& wanted, const char* side) {
  // Always throws, so each check below can rely on the earlier ones having passed.
  auto fail = [side](const QString& what) {
    throw std::runtime_error(qPrintable(QStringLiteral("%1: %2").arg(side, what)));
  };
  SchemaModule schema;
  schema.setConnection(&connection);
  if (schema.readStoredVersion() != QLatin1String("01.009")) fail("the version is not 01.009");
  const QStringList have = schemaOf(connection);
  // Only missing columns count as a failure; additional ones are let through.
  for (const QString& column : wanted)
    if (!have.contains(column)) fail(column + " is missing");
  auto count = [&](const QString& where) { return single(connection, where).toInt(); };
  if (count("SELECT COUNT(*) FROM UTILEMPR") != kUsers) fail("UTILEMPR lost rows");
  if (count("SELECT COUNT(*) FROM EMPRESAS") != kCompanies) fail("EMPRESAS lost rows");
  // What the steps set on every row.
  const struct {
    // All conditions of a query must hold for a row to be counted, so a count equal to the table's
    // size means that every row is right. MODULOBASE, CONTAB and BDCONTAB come from fill and must
    // have survived; the pattern 'CONTAB%' would not match the "DCONTAB" names put in the design
    // column.
    const char* sql;
    int rows;
  } values[] = {
      {"SELECT COUNT(*) FROM UTILEMPR WHERE SERVERNAME = 'SRVBENCH' AND COPIAS = 'N' AND "
       "PATHCOPIAS = '' AND MINI_MENU = 'N' AND MODULOBASE = 'S' AND CONTAB = 'N'",
       kUsers},
      {"SELECT COUNT(*) FROM EMPRESAS WHERE GESVENDAS = 'N' AND SERVERNAME = 'SERVIDOR' AND "
       "BDDESIGNCONTAB = '' AND BDDESIGNFACTURA = '' AND BDCONTAB LIKE 'CONTAB%'",
       kCompanies},
  };
  for (const auto& v : values)
    if (count(QString::fromLatin1(v.sql)) != v.rows) fail(QString::fromLatin1(v.sql));
  return rowsDigest(connection);
}

// Sorts its own copy, so the caller's list keeps its order. It needs at least one value; of six,
// it takes the fourth smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double timed(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  // Nanoseconds to milliseconds, keeping the fraction.
  return timer.nsecsElapsed() / 1e6;
}

void bench(const QString& engine, QTextStream& out) {
  SystemClock clock;
  std::vector<double> layer, native;
  QStringList wanted;
  {
    // The reference database lives only in this block, so it is gone before the first measurement.
    TestDatabase made(engine);
    CentralSchema::create(made.connection(), 9, true);
    wanted = schemaOf(made.connection());
  }
  auto throughLayer = [&] {
    auto database = freshDatabase(engine);
    SchemaModule schema;
    schema.setConnection(&database->connection());
    SchemaUpgrade upgrade(schema, clock);
    // Creating, filling and checking the database stay outside the timed call. Any result other
    // than Completed throws, so an upgrade that stopped early gives no figure.
    layer.push_back(timed([&] {
      if (upgrade.run(QStringLiteral("01.000"), kServer) != SchemaUpgrade::Result::Completed)
        throw std::runtime_error("the upgrade did not complete");
    }));
    return checkUpgraded(database->connection(), wanted, "schema module");
  };
  // The client connects before the timing starts, as the schema module's connection is already
  // open on its side. It is declared after the database, so on an exception it is closed before
  // the database goes away.
  auto throughClient = [&] {
    auto database = freshDatabase(engine);
    std::unique_ptr<NativeClient> client;
    if (engine == QLatin1String("sqlite"))
      client = std::make_unique<NativeSqlite>(SqliteEngine::databaseFile(database->params()));
    else
      client = std::make_unique<NativePostgres>(database->params());
    native.push_back(
        timed([&] { nativeUpgrade(*client, database->connection().dialect(), clock.today()); }));
    // Closes the client's connection before the check reads the database through the Qt
    // connection.
    client.reset();
    return checkUpgraded(database->connection(), wanted, "client library");
  };
  for (int run = 0; run < kRuns; ++run) {
    // Alternate which goes first so neither always finds the warmer cache.
    QByteArray a, b;
    if (run % 2 == 0) {
      a = throughLayer();
      b = throughClient();
    } else {
      b = throughClient();
      a = throughLayer();
    }
    // Both sides started from identical rows, so any difference in the digests comes from the
    // upgrades.
    if (a != b) throw std::runtime_error("the two upgrades left different rows");
  }
  const double l = median(layer), n = median(native);
  // A ratio above 1 means that the schema module took longer: 12 ms against 10 ms gives 1.200.
  out << QStringLiteral("%1: schema module %2 ms, %3 client %4 ms, ratio %5, schema checked\n")
             .arg(engine)
             .arg(l, 0, 'f', 3)
             .arg(engine == QLatin1String("sqlite") ? "sqlite3" : "libpq")
             .arg(n, 0, 'f', 3)
             .arg(l / n, 0, 'f', 3);
  out.flush();
  printSummary("bench_upgrade", engine + QStringLiteral(" 01.000 to 01.009"), kGoal, l / n);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  try {
    out << QStringLiteral(
               "Upgrade 01.000 -> 01.009, %1 UTILEMPR and %2 EMPRESAS rows, median of %3\n")
               .arg(kUsers)
               .arg(kCompanies)
               .arg(kRuns);
    bench(QStringLiteral("sqlite"), out);
    QString reason;
    // A PostgreSQL that is not available is reported with its reason and does not count as a
    // failure; the exit code stays 0.
    if (TestDatabase::postgresAvailable(&reason))
      bench(QStringLiteral("postgresql"), out);
    else
      out << "postgresql: not measured (" << reason << ")\n";
  } catch (const std::exception& e) {
    QTextStream(stderr) << "bench_upgrade: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
