#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "db/DbError.h"
#include "db/Dialect.h"
#include "platform/PlatformDefaults.h"

namespace qs {

// What a connection needs to reach its database.
struct ConnectionParams {
  QString engine = QStringLiteral("sqlite");  // "sqlite", "postgresql", "sqlserver"
  QString serverName;                         // the alias's SERVER NAME
  QString databaseName;                       // the alias's DATABASE NAME
  QString userName;
  QString password;
  QString sqliteDataFolder;  // sqlite: <DataFolder>/<SERVER NAME>/<DATABASE NAME>.sqlite
  QString odbcDriver = QString::fromLatin1(platformdefaults::kOdbcDriver);
  // How the connection names itself to a server that asks (PostgreSQL's
  // application_name, SQL Server's APP): the program and the computer, so
  // that the server's own views and logs name the station. Empty: the
  // driver's own name.
  QString applicationName;
  int loginTimeoutSeconds = 5;
  // How long a statement waits for a lock that another connection holds
  // before it fails with a Busy DbError: at least 1, or kNoLockTimeout.
  int lockTimeoutSeconds = 5;
  // A statement waits until the lock is free, however long (the backup).
  static constexpr int kNoLockTimeout = 0;
  // The longest bound the engines take: each counts it in milliseconds in a
  // 32-bit integer (SQLite's busy timeout, PostgreSQL's lock_timeout, SQL
  // Server's LOCK_TIMEOUT), a little under 25 days.
  static constexpr int kMaxLockTimeoutSeconds = std::numeric_limits<int>::max() / 1000;
  // The bound in milliseconds, from 1 s to kMaxLockTimeoutSeconds, counted
  // in 64 bits; 0 for kNoLockTimeout.
  qint64 lockTimeoutMilliseconds() const {
    if (lockTimeoutSeconds == kNoLockTimeout) return 0;
    return qint64(std::clamp(lockTimeoutSeconds, 1, kMaxLockTimeoutSeconds)) * 1000;
  }
  // A connection that must change nothing (a station check): the engine
  // refuses writes where it can, and sqlite leaves the journal mode alone.
  bool readOnly = false;
};

// Reads the rows of an executed query one after the other, each value as the
// Qt driver reads it. The plain reader goes through QSqlQuery::next() and
// value(); an engine may read faster straight from its client library.
class RowReader {
 public:
  explicit RowReader(QSqlQuery& query) : query_(query) {}
  virtual ~RowReader() = default;
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;
  // The next row's values into values[0 .. count), count being the result's
  // column count; false after the last row, or where reading stopped on an
  // error, which failure() then holds.
  virtual bool next(QVariant* values, int count);
  // The error that stopped the reading, if one did.
  virtual std::optional<QSqlError> failure() const;

 protected:
  QSqlQuery& query_;
};

// Runs a prepared statement once per row, its parameters set by position:
// `placeholders` are the statement's parameter names with their colon. The
// plain writer binds them through QSqlQuery by name; an engine may bind and
// run the statement straight through its client library, binding every value
// as the Qt driver would.
class RowWriter {
 public:
  RowWriter(QSqlQuery& query, QStringList placeholders);
  virtual ~RowWriter() = default;
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;
  // Parameter `index` of the next run; `value` as Statement::bindable gives it.
  void set(int index, const QVariant& value) { values_[index] = value; }
  // Runs the statement with the values set; false when it failed, error()
  // then holds why, in the driver's words.
  virtual bool exec();
  virtual QSqlError error() const { return query_.lastError(); }

 protected:
  QSqlQuery& query_;
  QStringList placeholders_;
  QVector<QVariant> values_;
};

// One database engine: its dialect, how a QSqlDatabase is set up for it and
// how it runs a batch of statements.
class Engine : public Dialect {
 public:
  virtual QString qtDriver() const = 0;
  // Sets host, database name and options on `db`; throws DbError when the
  // parameters cannot name a database (a sqlite file that does not exist).
  virtual void configure(QSqlDatabase& db, const ConnectionParams& params) const = 0;
  // Runs once the connection is open, and again when it is opened anew:
  // the session's settings (sqlite: WAL mode, or query_only for a read-only
  // connection; every engine: the bound on lock waits).
  virtual void afterOpen(QSqlDatabase& db, const ConnectionParams& params) const;
  // Whether the open connection still reaches its database; asked after a
  // failure, to tell a lost connection from a statement that failed.
  virtual bool reachesDatabase(QSqlDatabase& db) const;
  // Whether the server is already known to have closed the open connection,
  // found without sending it anything (a session ended while idle); asked
  // before a command, so that one which would never reach the server is
  // sent on a connection opened anew. False where the engine cannot tell.
  virtual bool closedByServer(QSqlDatabase& db) const;
  // Whether an open that failed with `error` may succeed when tried again
  // shortly: a server that did not answer in time, refused the socket or
  // had no free session; never a refused login or a missing database.
  virtual bool openFailureMayPass(const QSqlError& error) const;
  // What an open that failed with `error` says of the server: not reached,
  // or the login refused; Other where the engine's words do not tell.
  virtual DbError::OpenFailure openFailure(const QSqlError& error) const;
  // Runs a text of several statements as one batch, without a result.
  virtual void executeBatch(QSqlDatabase& db, const QString& text) const;
  // The same for a NUL-terminated UTF-8 text, which an engine whose client
  // library takes one runs as it stands, without a copy.
  virtual void executeUtf8Batch(QSqlDatabase& db, const char* text) const;
  // The type of result column `column` of an executed `query`, as declared
  // where the engine tells it; nullopt when it cannot say (an expression).
  virtual std::optional<ColumnType> resultColumnType(const QSqlQuery& query, int column) const;
  // A result column's name as the program spells it (unquoted names are
  // upper case here; PostgreSQL hands them back folded to lower case).
  virtual QString columnName(const QString& engineName) const { return engineName; }
  // A reader of the rows of `query`, which has just been executed.
  virtual std::unique_ptr<RowReader> rowReader(QSqlQuery& query) const;
  // A writer for `query`, prepared and not yet run; see RowWriter.
  virtual std::unique_ptr<RowWriter> rowWriter(QSqlQuery& query,
                                               const QStringList& placeholders) const;
};

// The engine of that name; throws DbError for an unknown name.
std::unique_ptr<Engine> makeEngine(const QString& name);

}  // namespace qs
