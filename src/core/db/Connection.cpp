#include "db/Connection.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>

#include "db/DbError.h"
#include "db/Statement.h"
#include "log/LogCategories.h"
#include "log/SecretGuard.h"

namespace qs {
namespace {

QString nextConnectionName() {
  static QAtomicInt counter;
  return QStringLiteral("qs-db-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// What a log line says of a connection: never its login or password.
QString described(const ConnectionParams& params) {
  return QStringLiteral("%1, servidor \"%2\", base \"%3\"")
      .arg(params.engine, params.serverName, params.databaseName);
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const ConnectionParams& params) {
  std::unique_ptr<Engine> engine = makeEngine(params.engine);
  const QString name = nextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(engine->qtDriver(), name);
    QString failure;
    DbError::OpenFailure how = DbError::OpenFailure::Other;
    if (!db.isValid()) {
      failure = SecretGuard::program().cleaned(db.lastError().text());
      if (failure.trimmed().isEmpty())
        failure = QStringLiteral("O controlador %1 não está instalado.").arg(engine->qtDriver());
    } else {
      try {
        engine->configure(db, params);
      } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        try {
          throw;
        } catch (const DbError& e) {
          qCWarning(lcDb).noquote()
              << "ligação recusada:" << described(params) + QStringLiteral(": ") + e.text();
          throw;
        }
      }
      // Many stations starting at once can find the server without a free
      // session or slow to answer; a short pause that grows (with a random
      // part, so that they do not all come back together) lets it catch up.
      const QDeadlineTimer deadline(qMax(1, params.loginTimeoutSeconds) * 1000);
      for (int pause = 50; !db.open(); pause = qMin(pause * 2, 800)) {
        const QSqlError error = db.lastError();
        const int wait = pause + int(QRandomGenerator::global()->bounded(pause));
        if (!engine->openFailureMayPass(error) || deadline.remainingTime() <= wait) {
          // A refusal may quote the login.
          failure = SecretGuard::program().cleaned(error.text());
          how = engine->openFailure(error);
          if (failure.trimmed().isEmpty())
            failure = QStringLiteral("Não foi possível abrir a ligação à base de dados.");
          break;
        }
        QThread::msleep(wait);
      }
    }
    if (!failure.isNull()) {
      qCWarning(lcDb).noquote() << "ligação recusada:"
                                << described(params) + QStringLiteral(": ") + failure;
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DbError::openFailed(how, failure);
    }
  }
  std::unique_ptr<Connection> connection(new Connection(std::move(engine), name, params));
  connection->engine_->afterOpen(connection->db_, connection->params_);
  qCInfo(lcDb).noquote() << "ligação aberta:"
                         << described(params) +
                                (params.readOnly ? QStringLiteral(", só leitura") : QString());
  return connection;
}

Connection::Connection(std::unique_ptr<Engine> engine, QString connectionName,
                       ConnectionParams params)
    : engine_(std::move(engine)),
      params_(std::move(params)),
      password_(params_.password),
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

std::unique_ptr<Connection> Connection::openAnother() const {
  return openAnother(params_.lockTimeoutSeconds);
}

std::unique_ptr<Connection> Connection::openAnother(int lockTimeoutSeconds) const {
  ConnectionParams params = params_;
  params.password = password_;
  params.lockTimeoutSeconds = lockTimeoutSeconds;
  return open(params);
}

void Connection::reopenIfLost() {
  if (inTransaction_) return;
  if (!db_.isOpen()) {
    // Closed when it was found lost, and logged then.
    reopen();
    return;
  }
  if (!engine_->closedByServer(db_)) return;
  qCWarning(lcDb).noquote() << "ligação perdida:" << described(params_) + ", fechada pelo servidor";
  reopen();
}

bool Connection::lostBy(const DbError& e) {
  // A lock that ran out or a statement the server refused leaves the
  // connection as it was. Inside a transaction the server refuses every
  // probe once a statement has failed, so only what the engine sees without
  // asking counts there.
  if (e.kind() == DbError::Kind::Busy) return false;
  const bool lost = inTransaction_ ? engine_->closedByServer(db_) : !engine_->reachesDatabase(db_);
  if (lost) {
    qCWarning(lcDb).noquote() << "ligação perdida:"
                              << described(params_) + QStringLiteral(": ") + e.text();
    db_.close();
  }
  return lost;
}

void Connection::runRead(const std::function<void()>& action) {
  reopenIfLost();
  try {
    action();
    return;
  } catch (const DbError& e) {
    if (!lostBy(e) || inTransaction_) throw;
  }
  reopen();
  action();
}

void Connection::runWrite(const std::function<void()>& action) {
  reopenIfLost();
  try {
    action();
  } catch (const DbError& e) {
    if (!lostBy(e) || inTransaction_) throw;
    // The command may have been done and only its answer lost: running it
    // again could do it twice.
    throw DbError(DbError::Kind::Connection,
                  DbError::lostDuringCommandText() + QStringLiteral("\n\n") + e.text());
  }
}

void Connection::reopen() {
  db_.close();
  if (!db_.open()) {
    const QString reason = SecretGuard::program().cleaned(db_.lastError().text());
    qCWarning(lcDb).noquote() << "ligação não reaberta:"
                              << described(params_) + QStringLiteral(": ") + reason;
    throw DbError(DbError::Kind::Connection,
                  DbError::lostConnectionText() +
                      (reason.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + reason));
  }
  engine_->afterOpen(db_, params_);
  qCInfo(lcDb).noquote() << "ligação reaberta:" << described(params_);
}

void Connection::execute(const QString& sql, const Params& params) {
  runWrite([&] {
    Statement statement(db_, sql);
    for (const QString& name : statement.parameterNames()) statement.bind(name, params.value(name));
    statement.exec();
  });
}

namespace {

// At the debug level a batch says what it begins with, how long it is and
// how long it took; otherwise this costs the check of a flag.
class BatchTimer {
 public:
  BatchTimer() : timed_(lcDb().isDebugEnabled()) {
    if (timed_) timer_.start();
  }
  void done(const QString& text) const {
    if (timed_) report(text.left(kHead), text.size());
  }
  void done(const char* text) const {
    if (!timed_) return;
    const qsizetype size = qsizetype(qstrlen(text));
    report(QString::fromUtf8(text, qMin(size, kHead)), size);
  }

 private:
  static constexpr qsizetype kHead = 2000;  // enough to name it
  // `head`: the batch's beginning; `size`: its whole length.
  void report(const QString& head, qsizetype size) const {
    qCDebug(lcDb).noquote() << QStringLiteral("lote %1 (%2 caracteres) em %3 ms")
                                   .arg(Statement::nameOf(head))
                                   .arg(size)
                                   .arg(double(timer_.nsecsElapsed()) / 1e6, 0, 'f', 3);
  }

  bool timed_;
  QElapsedTimer timer_;
};

}  // namespace

void Connection::executeBatch(const QString& text) {
  const BatchTimer timer;
  runWrite([&] { engine_->executeBatch(db_, text); });
  timer.done(text);
}

void Connection::executeUtf8Batch(const char* text) {
  const BatchTimer timer;
  runWrite([&] { engine_->executeUtf8Batch(db_, text); });
  timer.done(text);
}

int Connection::textColumnWidth(const QString& table, const QString& column, int declared) {
  const QString sql = dialect().textWidthQuery();
  if (sql.isEmpty()) return 0;
  int width = declared;
  runRead([&] {
    width = declared;
    Statement statement(db_, sql);
    statement.bind(QStringLiteral("TableName"), table);
    statement.bind(QStringLiteral("ColumnName"), column);
    statement.exec();
    QSqlQuery& result = statement.query();
    if (!result.next()) return;
    const QVariant stated = result.value(0);
    width = stated.isNull() || stated.toInt() <= 0 ? 0 : stated.toInt();
  });
  return width;
}

bool Connection::hasIndexLeadingWith(const QString& table, const QString& column) {
  bool found = false;
  runRead([&] {
    Statement statement(db_, dialect().leadingIndexQuery());
    statement.bind(QStringLiteral("TableName"), table);
    statement.bind(QStringLiteral("ColumnName"), column);
    statement.exec();
    found = statement.query().next();
  });
  return found;
}

void Connection::takeTurn(const QString& resource) {
  const QString sql = dialect().lockStatement();
  if (sql.isEmpty()) return;
  try {
    execute(sql, {{QLatin1String(Dialect::kLockResource), resource}});
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::Busy) throw;
    // The statement names no table: the resource names the one it guards.
    throw DbError::busy(place(sql), e.engineText(), {resource.section(QLatin1Char('|'), 0, 0)});
  }
}

DbError::Place Connection::place(const QString& sql) const {
  return {db_.driverName(), db_.databaseName(), sql};
}

void Connection::begin(const QString& statement) {
  if (inTransaction_)
    throw DbError(DbError::Kind::Transaction,
                  QStringLiteral("Já existe uma transacção em curso nesta ligação."));
  // Beginning changes nothing yet: after a loss it may be tried again.
  runRead([&] {
    if (statement.isEmpty()) {
      if (!db_.transaction())
        throw DbError::fromSql(DbError::Kind::Transaction, db_.lastError(), place(statement));
      return;
    }
    QSqlQuery begin(db_);
    if (!begin.exec(statement))
      throw DbError::fromSql(DbError::Kind::Transaction, begin.lastError(), place(statement));
  });
  inTransaction_ = true;
}

void Connection::commit() {
  if (!inTransaction_)
    throw DbError(DbError::Kind::Transaction,
                  QStringLiteral("Não há transacção em curso para confirmar."));
  if (db_.commit()) {
    inTransaction_ = false;
    return;
  }
  const DbError failure = DbError::fromSql(DbError::Kind::Transaction, db_.lastError(),
                                           place(QStringLiteral("COMMIT")));
  if (failure.kind() == DbError::Kind::Busy ||
      (!engine_->closedByServer(db_) && engine_->reachesDatabase(db_)))
    throw failure;
  // The server may have committed before the connection went: the
  // transaction is over either way, and the next action reconnects.
  inTransaction_ = false;
  db_.close();
  throw DbError(DbError::Kind::Connection,
                DbError::lostDuringCommandText() + QStringLiteral("\n\n") + failure.text());
}

void Connection::rollback() {
  if (!inTransaction_) return;
  // Whatever the server answers, the transaction is over for us: PostgreSQL
  // and SQLite end it even when the rollback reports an error.
  inTransaction_ = false;
  if (!db_.rollback())
    throw DbError::fromSql(DbError::Kind::Transaction, db_.lastError(),
                           place(QStringLiteral("ROLLBACK")));
}

Transaction::Transaction(Connection& connection, const QString& beginStatement)
    : connection_(connection) {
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
