#include "db/SqliteEngine.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>

#include "db/DbError.h"
#include "db/SqlitePrivateFiles.h"

namespace qs {
namespace {

sqlite3* nativeHandle(QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
    return *static_cast<sqlite3* const*>(handle.constData());
  return nullptr;
}

// Declared types in the SQLite tables we read: "integer", "smallint",
// "varchar(n)", "datetime", "numeric", "real" and their spellings in the
// statements of the upgrade ("INT", "VARCHAR(30)").
std::optional<ColumnType> fromDeclaredType(const QString& declared) {
  const QString t = declared.trimmed().toLower();
  if (t.isEmpty()) return std::nullopt;
  if (t.startsWith(QLatin1String("smallint"))) return ColumnType::SmallInt;
  if (t.contains(QLatin1String("int"))) return ColumnType::Integer;
  if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")))
    return ColumnType::Text;
  if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
    return ColumnType::DateTime;
  if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal")) ||
      t.startsWith(QLatin1String("money")))
    return ColumnType::Money;
  if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) ||
      t.contains(QLatin1String("doub")))
    return ColumnType::Float;
  return std::nullopt;
}

}  // namespace

QString SqliteEngine::columnType(ColumnType type, int width) const {
  switch (type) {
    case ColumnType::DateTime:
      return QStringLiteral("datetime");
    case ColumnType::Money:
      return QStringLiteral("numeric");
    case ColumnType::Float:
      return QStringLiteral("real");
    default:
      return Dialect::columnType(type, width);
  }
}

QString SqliteEngine::addColumn(const QString& table, const QString& column,
                                const QString& declaredType, const QString& notNullDefault,
                                bool) const {
  QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, declaredType);
  if (!notNullDefault.isEmpty()) sql += QStringLiteral(" NOT NULL DEFAULT ") + notNullDefault;
  return sql;
}

// The first column of each of the table's indexes, its keys' among them.
QString SqliteEngine::leadingIndexQuery() const {
  return QStringLiteral(
      "SELECT 1 AS FOUND FROM pragma_index_list(:TableName) l "
      "JOIN pragma_index_info(l.name) i ON i.seqno = 0 "
      "WHERE i.name = :ColumnName COLLATE NOCASE");
}

QString SqliteEngine::alterColumnType(const QString& table, const QString& column,
                                      const QString&) const {
  // SQLite keeps no declared widths to change; the statement still proves
  // that the column is there, as the other engines' ALTER does.
  return QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, table);
}

namespace {

QString dataFolderOf(const QString& dataFolder) {
  return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath());
}

// The server's folder: the name always goes below the data folder, also
// when it starts with a separator; ".." in it is resolved.
QString serverFolderOf(const QString& dataFolder, const QString& serverName) {
  return QDir::cleanPath(dataFolderOf(dataFolder) + QLatin1Char('/') +
                         QDir::fromNativeSeparators(serverName));
}

}  // namespace

QString SqliteEngine::serverFolderProblem(const QString& dataFolder, const QString& serverName) {
  const QString folder = serverFolderOf(dataFolder, serverName);
  if (folder.startsWith(dataFolderOf(dataFolder) + QLatin1Char('/'))) return {};
  return QStringLiteral(
             "O nome do servidor \"%1\" não pode ser usado com o motor sqlite: a base de dados "
             "ficaria fora da pasta de dados %2.")
      .arg(serverName, QDir::toNativeSeparators(dataFolderOf(dataFolder)));
}

QString SqliteEngine::databaseFile(const ConnectionParams& params) {
  const QString problem = serverFolderProblem(params.sqliteDataFolder, params.serverName);
  if (!problem.isEmpty()) throw DbError(DbError::Kind::Connection, problem);
  const QString folder = serverFolderOf(params.sqliteDataFolder, params.serverName);
  const QString file =
      QDir::cleanPath(folder + QLatin1Char('/') + params.databaseName + QStringLiteral(".sqlite"));
  if (QFileInfo(file).path() != folder)
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("O nome da base de dados \"%1\" não pode ser usado com o motor "
                                 "sqlite: não é um nome de ficheiro.")
                      .arg(params.databaseName));
  return file;
}

void SqliteEngine::configure(QSqlDatabase& db, const ConnectionParams& params) const {
  const QString file = databaseFile(params);
  // Opening a file that is not there would create an empty database under a
  // mistyped server name; only an existing file is a database.
  if (!QFileInfo(file).isFile())
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("O ficheiro da base de dados não existe: %1")
                      .arg(QDir::toNativeSeparators(file)));
  SqlitePrivateFiles::install();
  db.setDatabaseName(file);
  // Another program's write waits this long for ours, and ours for it.
  // Without a bound, as long as SQLite can count.
  const qint64 ms = params.lockTimeoutMilliseconds();
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1")
                           .arg(ms == 0 ? qint64(std::numeric_limits<int>::max()) : ms));
}

void SqliteEngine::afterOpen(QSqlDatabase& db, const ConnectionParams& params) const {
  QSqlQuery query(db);
  // Switching a database to WAL rewrites its header; a read-only connection
  // takes the file as it is and has SQLite refuse every change.
  if (!query.exec(params.readOnly ? QStringLiteral("PRAGMA query_only=ON")
                                  : QStringLiteral("PRAGMA journal_mode=WAL")))
    throw DbError::fromEngine(DbError::Kind::Connection, query.lastError().text());
}

void SqliteEngine::executeBatch(QSqlDatabase& db, const QString& text) const {
  executeUtf8Batch(db, text.toUtf8().constData());
}

void SqliteEngine::executeUtf8Batch(QSqlDatabase& db, const char* text) const {
  // Qt's driver runs only the first statement of a text; sqlite3_exec runs
  // them all, in order, stopping at the first error.
  sqlite3* handle = nativeHandle(db);
  if (!handle)
    throw DbError(DbError::Kind::Connection, QStringLiteral("A ligação SQLite não está aberta."));
  char* message = nullptr;
  const int rc = sqlite3_exec(handle, text, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const QString error = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    // The file is what SQLite locks, whatever the batch touches.
    if ((rc & 0xff) == SQLITE_BUSY)
      throw DbError::busy({db.driverName(), db.databaseName(), {}}, error);
    throw DbError::fromEngine(DbError::Kind::Statement, error);
  }
}

namespace {

sqlite3_stmt* statementHandle(const QSqlQuery& query) {
  const QVariant handle = query.result() ? query.result()->handle() : QVariant();
  if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
  return nullptr;
}

// The values are those Qt's driver gives: integers as qlonglong, floats by
// the query's precision policy, blobs as QByteArray, NULL as a null QString
// variant.
class SqliteRowReader : public RowReader {
 public:
  SqliteRowReader(QSqlQuery& query, sqlite3_stmt* statement)
      : RowReader(query), statement_(statement), precision_(query.numericalPrecisionPolicy()) {}

  bool next(QVariant* values, int count) override {
    // Qt's driver stepped to the first row when the statement ran and holds
    // that row itself: it comes from the driver, the rest from the statement.
    if (!pastFirst_) {
      pastFirst_ = true;
      done_ = !RowReader::next(values, count);
      return !done_;
    }
    if (done_) return false;
    const int step = sqlite3_step(statement_);
    if (step != SQLITE_ROW) {
      // The end, or an error, which the open must not take for the end.
      // Reset, as Qt's driver does, so that the statement holds no read lock
      // until it is destroyed.
      done_ = true;
      if (step != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(statement_);
        failure_ =
            QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                      QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db)));
      }
      sqlite3_reset(statement_);
      return false;
    }
    for (int i = 0; i < count; ++i) values[i] = value(i);
    return true;
  }

  std::optional<QSqlError> failure() const override {
    return failure_ ? failure_ : RowReader::failure();
  }

 private:
  QVariant value(int i) const {
    switch (sqlite3_column_type(statement_, i)) {
      case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement_, i)));
      case SQLITE_FLOAT:
        switch (precision_) {
          case QSql::LowPrecisionInt32:
            return QVariant(sqlite3_column_int(statement_, i));
          case QSql::LowPrecisionInt64:
            return QVariant(qlonglong(sqlite3_column_int64(statement_, i)));
          default:
            return QVariant(sqlite3_column_double(statement_, i));
        }
      case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, i));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(statement_, i)));
      }
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement_, i)));
      }
    }
  }

  sqlite3_stmt* statement_;
  QSql::NumericalPrecisionPolicy precision_;
  bool pastFirst_ = false;
  bool done_ = false;
  std::optional<QSqlError> failure_;
};

// Writes the digits of `value`, `width` of them, at `out`.
QChar* putDigits(QChar* out, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) out[i] = QLatin1Char(char('0' + value % 10));
  return out + width;
}

// Binds the values as Qt's driver does (NULL, integers, floats, texts as
// UTF-16, a date and time as its ISO text with milliseconds) and steps the
// statement. A row holding a value of any other kind, or one whose binding
// the driver makes in a way of its own (a null text, an invalid date, a date
// with an offset), runs through the driver, as does every row of a statement
// whose parameters SQLite names otherwise than the text's own.
class SqliteRowWriter : public RowWriter {
 public:
  SqliteRowWriter(QSqlQuery& query, const QStringList& placeholders, sqlite3_stmt* statement)
      : RowWriter(query, placeholders), statement_(statement) {
    const int count = sqlite3_bind_parameter_count(statement);
    if (count != placeholders.size()) return;
    for (int i = 1; i <= count; ++i) {
      const char* name = sqlite3_bind_parameter_name(statement, i);
      const int at = name ? int(placeholders.indexOf(QString::fromUtf8(name))) : -1;
      if (at < 0) return;
      slots_ << at;
    }
    native_ = true;
  }

  bool exec() override {
    if (!native_ || !std::all_of(values_.cbegin(), values_.cend(), bindsHere))
      return RowWriter::exec();
    error_ = QSqlError();
    sqlite3* db = sqlite3_db_handle(statement_);
    int rc = sqlite3_reset(statement_);
    if (rc != SQLITE_OK)
      return fail(db, "Unable to reset statement", QSqlError::StatementError, rc);
    for (int i = 0; i < slots_.size() && rc == SQLITE_OK; ++i)
      rc = bind(i + 1, values_.at(slots_.at(i)));
    if (rc != SQLITE_OK)
      return fail(db, "Unable to bind parameters", QSqlError::StatementError, rc);
    rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
      sqlite3_reset(statement_);
      return true;
    }
    // As the driver does: a plain error's own code comes from the reset.
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT) {
      rc = sqlite3_reset(statement_);
      return fail(db, "Unable to fetch row", QSqlError::ConnectionError, rc);
    }
    fail(db, "Unable to fetch row", QSqlError::ConnectionError, rc);
    sqlite3_reset(statement_);
    return false;
  }

  QSqlError error() const override { return native_ ? error_ : RowWriter::error(); }

 private:
  static bool bindsHere(const QVariant& v) {
    switch (v.metaType().id()) {
      case QMetaType::UnknownType:
      case QMetaType::Int:
      case QMetaType::Bool:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Double:
        return true;
      case QMetaType::QString:
        return !static_cast<const QString*>(v.constData())->isNull();
      case QMetaType::QDateTime: {
        const auto* when = static_cast<const QDateTime*>(v.constData());
        return when->isValid() && when->timeSpec() == Qt::LocalTime && when->date().year() >= 1 &&
               when->date().year() <= 9999;
      }
      default:
        return false;
    }
  }

  int bind(int at, const QVariant& v) {
    switch (v.metaType().id()) {
      case QMetaType::UnknownType:
        return sqlite3_bind_null(statement_, at);
      case QMetaType::Int:
      case QMetaType::Bool:
        return sqlite3_bind_int(statement_, at, v.toInt());
      case QMetaType::UInt:
      case QMetaType::LongLong:
        return sqlite3_bind_int64(statement_, at, v.toLongLong());
      case QMetaType::Double:
        return sqlite3_bind_double(statement_, at, v.toDouble());
      case QMetaType::QString: {
        // The value lives in values_ until the next run.
        const auto* text = static_cast<const QString*>(v.constData());
        return sqlite3_bind_text16(statement_, at, text->unicode(),
                                   int(text->size() * sizeof(QChar)), SQLITE_STATIC);
      }
      default: {
        // "yyyy-MM-ddTHH:mm:ss.zzz", the driver's text of a local date and time.
        const auto* when = static_cast<const QDateTime*>(v.constData());
        const QDate d = when->date();
        const QTime t = when->time();
        QChar text[23];
        QChar* out = putDigits(text, d.year(), 4);
        *out++ = QLatin1Char('-');
        out = putDigits(out, d.month(), 2);
        *out++ = QLatin1Char('-');
        out = putDigits(out, d.day(), 2);
        *out++ = QLatin1Char('T');
        out = putDigits(out, t.hour(), 2);
        *out++ = QLatin1Char(':');
        out = putDigits(out, t.minute(), 2);
        *out++ = QLatin1Char(':');
        out = putDigits(out, t.second(), 2);
        *out++ = QLatin1Char('.');
        putDigits(out, t.msec(), 3);
        return sqlite3_bind_text16(statement_, at, text, int(sizeof text), SQLITE_TRANSIENT);
      }
    }
  }

  bool fail(sqlite3* db, const char* what, QSqlError::ErrorType type, int code) {
    error_ = QSqlError(QCoreApplication::translate("QSQLiteResult", what),
                       QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(db))), type,
                       QString::number(code));
    return false;
  }

  sqlite3_stmt* statement_;
  QVector<int> slots_;  // for each SQLite parameter, its index in placeholders_
  bool native_ = false;
  QSqlError error_;
};

}  // namespace

std::unique_ptr<RowWriter> SqliteEngine::rowWriter(QSqlQuery& query,
                                                   const QStringList& placeholders) const {
  sqlite3_stmt* statement = statementHandle(query);
  if (!statement) return Engine::rowWriter(query, placeholders);
  return std::make_unique<SqliteRowWriter>(query, placeholders, statement);
}

std::unique_ptr<RowReader> SqliteEngine::rowReader(QSqlQuery& query) const {
  sqlite3_stmt* statement = statementHandle(query);
  if (!statement || !query.isForwardOnly()) return Engine::rowReader(query);
  return std::make_unique<SqliteRowReader>(query, statement);
}

std::optional<ColumnType> SqliteEngine::resultColumnType(const QSqlQuery& query, int column) const {
  // Qt reports most SQLite columns as text; the declared type says what the
  // column holds (a datetime is stored as text).
  if (sqlite3_stmt* stmt = statementHandle(query)) {
    const char* declared = sqlite3_column_decltype(stmt, column);
    if (declared) return fromDeclaredType(QString::fromUtf8(declared));
    return std::nullopt;
  }
  return Engine::resultColumnType(query, column);
}

}  // namespace qs
