#include "db/Connection.h"

#include <QAtomicInt>
#include <QSqlError>

#include "db/DbError.h"
#include "db/Statement.h"

namespace qs {
namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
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
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
      }
      if (!db.open()) failure = db.lastError().text();
    }
    if (!failure.isNull()) {
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DbError(DbError::Category::Connection, failure);
    }
  }
  std::unique_ptr<Connection> connection(new Connection(std::move(engine), name));
  connection->engine_->afterOpen(connection->db_);
  return connection;
}

Connection::Connection(std::unique_ptr<Engine> engine, QString connectionName)
    : engine_(std::move(engine)),
      connectionName_(std::move(connectionName)),
      db_(QSqlDatabase::database(connectionName_, false)) {}

Connection::~Connection() {
  if (inTransaction_) db_.rollback();
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Connection::database() const { return db_; }

void Connection::execute(const QString& sql, const Params& params) {
  Statement statement(db_, sql);
  for (const QString& name : statement.parameterNames()) statement.bind(name, params.value(name));
  statement.exec();
}

void Connection::executeBatch(const QString& text) { engine_->executeBatch(db_, text); }

void Connection::begin() {
  if (inTransaction_)
    throw DbError(DbError::Category::Transaction,
                  QStringLiteral("Já existe uma transacção em curso nesta ligação."));
  if (!db_.transaction()) throw DbError(DbError::Category::Transaction, db_.lastError().text());
  inTransaction_ = true;
}

void Connection::commit() {
  if (!inTransaction_)
    throw DbError(DbError::Category::Transaction,
                  QStringLiteral("Não há transacção em curso para confirmar."));
  if (!db_.commit()) throw DbError(DbError::Category::Transaction, db_.lastError().text());
  inTransaction_ = false;
}

void Connection::rollback() {
  if (!inTransaction_) return;
  // Whatever the server answers, the transaction is over for us: PostgreSQL
  // and SQLite end it even when the rollback reports an error.
  inTransaction_ = false;
  if (!db_.rollback()) throw DbError(DbError::Category::Transaction, db_.lastError().text());
}

Transaction::Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }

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
