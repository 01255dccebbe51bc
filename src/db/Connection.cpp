/*
 * Opens a uniquely named Qt connection through an engine and runs work on it, reopening it once if
 * it proves lost outside a transaction. open() registers and configures the QSqlDatabase, then
 * hands its name to a Connection that owns it until destruction. execute(), executeBatch() and
 * begin() go through run(), while commit() and rollback() act directly, since a new session would
 * know nothing of the transaction. The inTransaction_ flag ties these together: it blocks both
 * reopening and nesting.
 */
#include "db/Connection.h"

#include <QAtomicInt>
#include <QSqlError>

#include "db/DbError.h"
#include "db/Statement.h"

namespace qs {
namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
  // fetchAndAddRelaxed returns the old count, so the first name is qs-db-1; a repeated name would
  // make addDatabase replace the earlier connection.
  return QStringLiteral("qs-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const ConnectionParams& params) {
  std::unique_ptr<Engine> engine = makeEngine(params.engine);
  const QString name = nextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(engine->qtDriver(), name);
    QString failure;
    if (!db.isValid()) {
      failure = db.lastError().text();
      if (failure.trimmed().isEmpty())
        failure = QStringLiteral("O controlador %1 não está instalado.").arg(engine->qtDriver());
    } else {
      try {
        engine->configure(db, params);
      } catch (...) {
        // The handle must be let go before removeDatabase, which otherwise warns that the
        // connection is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
      }
      if (!db.open()) {
        failure = db.lastError().text();
        if (failure.trimmed().isEmpty())
          failure = QStringLiteral("Não foi possível abrir a ligação à base de dados.");
      }
    }
    // failure stays null only on success: both failing branches put in a fallback when the
    // driver's text is blank.
    if (!failure.isNull()) {
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DbError(DbError::Category::Connection, failure);
    }
  }
  std::unique_ptr<Connection> connection(new Connection(std::move(engine), name, params));
  // The new object already owns the name here, so a throw from afterOpen closes and unregisters it
  // through the destructor.
  connection->engine_->afterOpen(connection->db_, connection->params_);
  return connection;
}

Connection::Connection(std::unique_ptr<Engine> engine, QString connectionName,
                       ConnectionParams params)
    : engine_(std::move(engine)),
      params_(std::move(params)),
      connectionName_(std::move(connectionName)),
      db_(QSqlDatabase::database(connectionName_, false)) {
  params_.password.clear();
}

Connection::~Connection() {
  if (inTransaction_) db_.rollback();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Connection::database() const { return db_; }

// The action may run twice, so it must build its queries afresh and count on nothing from a failed
// first try; a second failure goes straight to the caller.
void Connection::run(const std::function<void()>& action) {
  // One that could not be opened again at the last action is opened first.
  if (!db_.isOpen() && !inTransaction_) reopen();
  try {
    action();
    return;
  } catch (const DbError& e) {
    // A lock that ran out or a statement the server refused leaves the
    // connection as it was; only a connection that no longer answers is
    // worth opening again.
    if (inTransaction_ || e.category() == DbError::Category::Busy || engine_->reachesDatabase(db_))
      throw;
  }
  reopen();
  action();
}

void Connection::reopen() {
  db_.close();
  if (!db_.open()) {
    const QString reason = db_.lastError().text();
    throw DbError(DbError::Category::Connection,
                  DbError::lostConnectionText() +
                      (reason.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + reason));
  }
  engine_->afterOpen(db_, params_);
}

void Connection::execute(const QString& sql, const Params& params) {
  run([&] {
    Statement statement(db_, sql);
    // A parameter missing from params is bound as an invalid QVariant; an extra entry in params is
    // ignored.
    for (const QString& name : statement.parameterNames()) statement.bind(name, params.value(name));
    statement.exec();
  });
}

void Connection::executeBatch(const QString& text) {
  run([&] { engine_->executeBatch(db_, text); });
}

void Connection::begin(const QString& statement) {
  if (inTransaction_)
    throw DbError(DbError::Category::Transaction,
                  QStringLiteral("Já existe uma transacção em curso nesta ligação."));
  run([&] {
    if (statement.isEmpty()) {
      if (!db_.transaction())
        throw DbError::fromSql(DbError::Category::Transaction, db_.lastError(), db_.driverName());
      return;
    }
    QSqlQuery begin(db_);
    if (!begin.exec(statement))
      throw DbError::fromSql(DbError::Category::Transaction, begin.lastError(), db_.driverName());
  });
  // Set only once the begin has succeeded; until then run() may still reopen a lost connection.
  inTransaction_ = true;
}

void Connection::commit() {
  if (!inTransaction_)
    throw DbError(DbError::Category::Transaction,
                  QStringLiteral("Não há transacção em curso para confirmar."));
  // A failed commit leaves inTransaction_ set, so a rollback() can still follow.
  if (!db_.commit())
    throw DbError::fromSql(DbError::Category::Transaction, db_.lastError(), db_.driverName());
  inTransaction_ = false;
}

void Connection::rollback() {
  if (!inTransaction_) return;
  // Whatever the server answers, the transaction is over for us: PostgreSQL
  // and SQLite end it even when the rollback reports an error.
  inTransaction_ = false;
  if (!db_.rollback())
    throw DbError::fromSql(DbError::Category::Transaction, db_.lastError(), db_.driverName());
}

Transaction::Transaction(Connection& connection, const QString& beginStatement)
    : connection_(connection) {
  // If begin() throws, the destructor does not run, so a transaction already in progress is not
  // rolled back.
  connection_.begin(beginStatement);
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    connection_.rollback();
  } catch (const DbError&) {
    // The error that brought us here is the one the caller must see.
  }
}

void Transaction::commit() {
  connection_.commit();
  done_ = true;
}

}  // namespace qs
