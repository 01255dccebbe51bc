#include "db/PostgresEngine.h"

#include <libpq-fe.h>

#include <QLibrary>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include "db/DbError.h"
#include "db/ServerAddress.h"
#include "platform/PlatformDefaults.h"

namespace qs {

QString PostgresEngine::alterColumnType(const QString& table, const QString& column,
                                        const QString& declaredType) const {
  return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, declaredType);
}

QString PostgresEngine::alterColumnToVarchar(const QString& table, const QString& column,
                                             int width) const {
  // The catalogue is read without a lock on the table; the names fold to
  // lower case as unquoted identifiers do.
  return QStringLiteral(
             "DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = '%1'::regclass "
             "AND attname = '%2' AND NOT attisdropped "
             "AND format_type(atttypid, atttypmod) = 'character varying(%3)') THEN %4; "
             "END IF; END$$")
      .arg(table, column.toLower())
      .arg(width)
      .arg(Dialect::alterColumnToVarchar(table, column, width));
}

QString PostgresEngine::lockStatement() const {
  return QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(:%1, 0))")
      .arg(QLatin1String(kLockResource));
}

QString PostgresEngine::textWidthQuery() const {
  return QStringLiteral(
      "SELECT character_maximum_length FROM information_schema.columns "
      "WHERE table_schema = current_schema() AND table_name = lower(:TableName) "
      "AND column_name = lower(:ColumnName)");
}

// The first key column of every index of the table, its key's too.
QString PostgresEngine::leadingIndexQuery() const {
  return QStringLiteral(
      "SELECT 1 AS FOUND FROM pg_index x JOIN pg_attribute a ON a.attrelid = x.indrelid "
      "AND a.attnum = x.indkey[0] WHERE x.indrelid = to_regclass(lower(:TableName)) "
      "AND a.attname = lower(:ColumnName)");
}

QString PostgresEngine::scriptLogin(const QString& variable) const {
  return QStringLiteral(":\"%1\"").arg(variable);
}

QStringList PostgresEngine::scriptDefaults(
    const QVector<QPair<QString, QString>>& variables) const {
  QStringList lines{QStringLiteral("-- Os nomes que psql não recebe com -v:")};
  for (const auto& [name, value] : variables)
    lines << QStringLiteral("\\if :{?%1}\n\\else\n\\set %1 %2\n\\endif").arg(name, value);
  return lines;
}

QString PostgresEngine::scriptCommand(const QString& file,
                                      const QVector<QPair<QString, QString>>& variables) const {
  QString command = QStringLiteral("psql -h SERVIDOR -d QVXGERAL -v ON_ERROR_STOP=1");
  for (const auto& [name, value] : variables)
    command += QStringLiteral(" -v %1=%2").arg(name, value);
  return command + QStringLiteral(" -f ") + file;
}

QString PostgresEngine::ownerStatement(const QString& table, const QString& grantee) const {
  return QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(table, grantee);
}

// Names as the program writes them, unquoted: the catalogue has them in
// lower case. A table that is not there has no rights (to_regclass: NULL).
QString PostgresEngine::tablePrivilegeQuery() const {
  return QStringLiteral(
      "SELECT CASE WHEN has_table_privilege(to_regclass(lower(:TableName)), :Privilege) "
      "THEN 1 ELSE 0 END AS HELD");
}

QString PostgresEngine::columnPrivilegeQuery() const {
  return QStringLiteral(
      "SELECT CASE WHEN has_column_privilege(attrelid, attnum, :Privilege) THEN 1 ELSE 0 END "
      "AS HELD FROM pg_attribute WHERE attrelid = to_regclass(lower(:TableName)) "
      "AND attname = lower(:ColumnName) AND NOT attisdropped");
}

QString PostgresEngine::alterPrivilegeQuery() const {
  return QStringLiteral(
      "SELECT CASE WHEN pg_has_role(relowner, 'USAGE') THEN 1 ELSE 0 END AS HELD "
      "FROM pg_class WHERE oid = to_regclass(lower(:TableName))");
}

QString PostgresEngine::createPrivilegeQuery() const {
  return QStringLiteral(
      "SELECT CASE WHEN has_schema_privilege(current_schema(), 'CREATE') THEN 1 ELSE 0 END "
      "AS HELD");
}

void PostgresEngine::configure(QSqlDatabase& db, const ConnectionParams& params) const {
  const ServerAddress address = ServerAddress::split(params.serverName, u":");
  if (address.portGiven) db.setPort(address.portNumber());
  db.setHostName(address.host);
  db.setDatabaseName(params.databaseName);
  db.setUserName(params.userName);
  db.setPassword(params.password);
  QString options = QStringLiteral("connect_timeout=%1").arg(qMax(1, params.loginTimeoutSeconds));
  if (!params.applicationName.isEmpty()) {
    // A value of libpq's connection text, quoted with its backslashes and
    // quotes escaped; Qt's driver turns every ";" of the options into a
    // blank, so none is sent.
    QString name = params.applicationName;
    name.replace(QLatin1Char(';'), QLatin1Char(' '))
        .replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\''), QLatin1String("\\'"));
    options += QStringLiteral(";application_name='%1'").arg(name);
  }
  db.setConnectOptions(options);
}

void PostgresEngine::afterOpen(QSqlDatabase& db, const ConnectionParams& params) const {
  const QTimeZone zone = QTimeZone::systemTimeZone();
  // A zone without an IANA name is sent as its current offset (POSIX signs
  // are reversed: UTC+1 is "<+01>-1").
  QString name = QString::fromLatin1(zone.id());
  if (name.isEmpty() || (!name.contains(QLatin1Char('/')) && name != QLatin1String("UTC"))) {
    const int seconds = zone.offsetFromUtc(QDateTime::currentDateTime());
    name = QStringLiteral("%1%2:%3")
               .arg(seconds > 0 ? QLatin1Char('-') : QLatin1Char('+'))
               .arg(qAbs(seconds) / 3600, 2, 10, QLatin1Char('0'))
               .arg(qAbs(seconds) % 3600 / 60, 2, 10, QLatin1Char('0'));
  }
  QSqlQuery query(db);
  if (!query.prepare(QStringLiteral(
          "SELECT set_config('TimeZone', :Zone, false), set_config('lock_timeout', :Lock, false)")))
    throw DbError::fromEngine(DbError::Kind::Connection, query.lastError().text());
  query.bindValue(QStringLiteral(":Zone"), name);
  // 0 turns the bound off.
  query.bindValue(QStringLiteral(":Lock"),
                  QStringLiteral("%1ms").arg(params.lockTimeoutMilliseconds()));
  if (!query.exec()) throw DbError::fromEngine(DbError::Kind::Connection, query.lastError().text());
  if (params.readOnly &&
      !query.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")))
    throw DbError::fromEngine(DbError::Kind::Connection, query.lastError().text());
}

namespace {

// The few libpq calls a batch needs, taken from the libpq that Qt's driver
// has already loaded. Linking libpq into the programs would make every start
// load it and the two dozen libraries behind it, although most stations
// never speak to PostgreSQL.
struct LibPq {
  decltype(&PQexec) exec = nullptr;
  decltype(&PQresultStatus) resultStatus = nullptr;
  decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
  decltype(&PQresultErrorField) resultErrorField = nullptr;
  decltype(&PQerrorMessage) errorMessage = nullptr;
  decltype(&PQclear) clear = nullptr;
  decltype(&PQconsumeInput) consumeInput = nullptr;
  decltype(&PQstatus) status = nullptr;

  static const LibPq& get() {
    static const LibPq pq = load();
    if (!pq.exec || !pq.resultStatus || !pq.resultErrorMessage || !pq.resultErrorField ||
        !pq.errorMessage || !pq.clear || !pq.consumeInput || !pq.status)
      throw DbError(DbError::Kind::Connection,
                    QStringLiteral("A biblioteca do PostgreSQL (libpq) não foi encontrada."));
    return pq;
  }

 private:
  static LibPq load() {
    QLibrary library(QString::fromLatin1(platformdefaults::kLibPq),
                     platformdefaults::kLibPqVersion);
    LibPq pq;
    if (!library.load()) return pq;
    pq.exec = reinterpret_cast<decltype(&PQexec)>(library.resolve("PQexec"));
    pq.resultStatus =
        reinterpret_cast<decltype(&PQresultStatus)>(library.resolve("PQresultStatus"));
    pq.resultErrorMessage =
        reinterpret_cast<decltype(&PQresultErrorMessage)>(library.resolve("PQresultErrorMessage"));
    pq.resultErrorField =
        reinterpret_cast<decltype(&PQresultErrorField)>(library.resolve("PQresultErrorField"));
    pq.errorMessage =
        reinterpret_cast<decltype(&PQerrorMessage)>(library.resolve("PQerrorMessage"));
    pq.clear = reinterpret_cast<decltype(&PQclear)>(library.resolve("PQclear"));
    pq.consumeInput =
        reinterpret_cast<decltype(&PQconsumeInput)>(library.resolve("PQconsumeInput"));
    pq.status = reinterpret_cast<decltype(&PQstatus)>(library.resolve("PQstatus"));
    return pq;  // the library stays loaded: QLibrary does not unload on destruction
  }
};

PGconn* nativeHandle(QSqlDatabase& db) {
  const QVariant handle = db.driver()->handle();
  // Qt names the handle after the struct behind the PGconn typedef.
  if (!handle.isValid() ||
      (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace

bool PostgresEngine::closedByServer(QSqlDatabase& db) const {
  PGconn* connection = db.isOpen() ? nativeHandle(db) : nullptr;
  if (!connection) return false;
  const LibPq& pq = LibPq::get();
  // PQconsumeInput reads only what has arrived and fails once it meets the
  // socket's end. A server that ends a session first sends why (read as a
  // notice), so the end is met by the second read.
  for (int read = 0; read < 2; ++read)
    if (!pq.consumeInput(connection) || pq.status(connection) == CONNECTION_BAD) return true;
  return false;
}

bool PostgresEngine::openFailureMayPass(const QSqlError& error) const {
  // libpq reports a failed connect by its text only (no SQLSTATE): a
  // timeout, a refused socket, a server without a free session or one that
  // is still starting.
  const QString text = error.text();
  for (const char* passing :
       {"timeout expired", "Connection refused", "too many clients", "too many connections",
        "connection slots are reserved", "the database system is starting up",
        "Resource temporarily unavailable"})
    if (text.contains(QLatin1String(passing), Qt::CaseInsensitive)) return true;
  return false;
}

DbError::OpenFailure PostgresEngine::openFailure(const QSqlError& error) const {
  // libpq's and the server's words, which carry no SQLSTATE here. A missing
  // database is neither: the server answered, and let the login in.
  const QString text = error.text();
  const auto says = [&text](std::initializer_list<const char*> words) {
    for (const char* word : words)
      if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
  };
  if (says({"password authentication failed", "no password supplied", "pg_hba.conf",
            "authentication failed", "role \""}))
    return DbError::OpenFailure::LoginRefused;
  if (says({"Connection refused", "timeout expired", "could not translate host name",
            "No route to host", "Network is unreachable", "Name or service not known",
            "the database system is starting up", "the database system is shutting down",
            "could not connect to server"}))
    return DbError::OpenFailure::Unreachable;
  return DbError::OpenFailure::Other;
}

void PostgresEngine::executeBatch(QSqlDatabase& db, const QString& text) const {
  executeUtf8Batch(db, text.toUtf8().constData());
}

void PostgresEngine::executeUtf8Batch(QSqlDatabase& db, const char* text) const {
  PGconn* connection = nativeHandle(db);
  if (!connection)
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("A ligação PostgreSQL não está aberta."));
  // PQexec runs every statement of the text and answers with the last
  // result, or with the error of the statement that failed.
  const LibPq& pq = LibPq::get();
  PGresult* result = pq.exec(connection, text);
  const ExecStatusType status = result ? pq.resultStatus(result) : PGRES_FATAL_ERROR;
  const bool ok =
      status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY;
  const QString error =
      QString::fromUtf8(result ? pq.resultErrorMessage(result) : pq.errorMessage(connection))
          .trimmed();
  // SQLSTATE lock_not_available: lock_timeout ran out.
  const char* state = result ? pq.resultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  const bool busy = state && qstrcmp(state, "55P03") == 0;
  pq.clear(result);
  if (busy)
    throw DbError::busy({db.driverName(), db.databaseName(), QString::fromUtf8(text)}, error);
  if (!ok) throw DbError::fromEngine(DbError::Kind::Statement, error);
}

}  // namespace qs
