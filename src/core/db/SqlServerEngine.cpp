#include "db/SqlServerEngine.h"

#include <QSqlError>
#include <QSqlQuery>

#include "db/DbError.h"
#include "db/ServerAddress.h"

namespace qs {
namespace {

// "host,port" or "host:port".
ServerAddress addressOf(const QString& serverName) {
  return ServerAddress::split(serverName, u",:");
}

}  // namespace

QString SqlServerEngine::columnType(ColumnType type, int width) const {
  switch (type) {
    case ColumnType::Integer:
      return QStringLiteral("int");
    case ColumnType::DateTime:
      return QStringLiteral("datetime");
    case ColumnType::Money:
      return QStringLiteral("money");
    case ColumnType::Float:
      return QStringLiteral("float");
    default:
      return Dialect::columnType(type, width);
  }
}

QString SqlServerEngine::createTableIfMissing(const QString& table,
                                              const QStringList& columnDefinitions) const {
  return QStringLiteral(
             "if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[%1]') "
             "and OBJECTPROPERTY(id, N'IsUserTable') = 1)\n"
             "CREATE TABLE [dbo].[%1] (%2) ON [PRIMARY]")
      .arg(table, columnDefinitions.join(", "));
}

QString SqlServerEngine::alterColumnType(const QString& table, const QString& column,
                                         const QString& declaredType) const {
  return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3").arg(table, column, declaredType);
}

QString SqlServerEngine::alterColumnToVarchar(const QString& table, const QString& column,
                                              int width) const {
  return QStringLiteral(
             "IF NOT EXISTS (SELECT * FROM sys.columns WHERE object_id = OBJECT_ID(N'%1') "
             "AND name = N'%2' AND system_type_id = TYPE_ID(N'varchar') AND max_length = %3)\n%4")
      .arg(table, column)
      .arg(width)
      .arg(Dialect::alterColumnToVarchar(table, column, width));
}

QString SqlServerEngine::textWidthQuery() const {
  return QStringLiteral(
      "SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
      "WHERE TABLE_SCHEMA = SCHEMA_NAME() AND TABLE_NAME = :TableName "
      "AND COLUMN_NAME = :ColumnName");
}

QString SqlServerEngine::leadingIndexQuery() const {
  return QStringLiteral(
      "SELECT 1 AS FOUND FROM sys.index_columns ic JOIN sys.columns c "
      "ON c.object_id = ic.object_id AND c.column_id = ic.column_id "
      "WHERE ic.object_id = OBJECT_ID(:TableName) AND ic.key_ordinal = 1 "
      "AND c.name = :ColumnName");
}

QString SqlServerEngine::lockStatement() const {
  return QStringLiteral(
             "DECLARE @qsLock int;\n"
             "EXEC @qsLock = sp_getapplock @Resource = :%1, @LockMode = 'Exclusive', "
             "@LockOwner = 'Transaction';\n"
             "IF @qsLock < 0 RAISERROR('sp_getapplock: %d', 16, 1, @qsLock)")
      .arg(QLatin1String(kLockResource));
}

QString SqlServerEngine::batch(const QStringList& statements) const {
  return statements.join(QLatin1Char('\n'));
}

QString SqlServerEngine::scriptLogin(const QString& variable) const {
  return QStringLiteral("[$(%1)]").arg(variable);
}

QStringList SqlServerEngine::scriptDefaults(
    const QVector<QPair<QString, QString>>& variables) const {
  // sqlcmd takes a :setvar of the script over its command line's -v: the
  // names are changed here.
  QStringList lines{QStringLiteral("-- Os nomes dos utilizadores: mude-os aqui.")};
  for (const auto& [name, value] : variables)
    lines << QStringLiteral(":setvar %1 %2").arg(name, value);
  return lines;
}

QString SqlServerEngine::scriptCommand(const QString& file,
                                       const QVector<QPair<QString, QString>>&) const {
  return QStringLiteral("sqlcmd -S SERVIDOR -d QVXGERAL -b -i ") + file;
}

QString SqlServerEngine::grantStatement(const QStringList& privileges, const QString& table,
                                        const QStringList& columns, const QString& grantee) const {
  return Dialect::grantStatement(privileges, QStringLiteral("dbo.") + table, columns, grantee);
}

QString SqlServerEngine::ownerStatement(const QString& table, const QString& grantee) const {
  return grantStatement(
      {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
       QStringLiteral("DELETE"), QStringLiteral("ALTER")},
      table, {}, grantee);
}

// HAS_PERMS_BY_NAME: 1 held, 0 not, NULL for an object that is not there.
QString SqlServerEngine::tablePrivilegeQuery() const {
  return QStringLiteral("SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', :Privilege) AS HELD");
}

QString SqlServerEngine::columnPrivilegeQuery() const {
  return QStringLiteral(
      "SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', :Privilege, :ColumnName, 'COLUMN') "
      "AS HELD");
}

QString SqlServerEngine::alterPrivilegeQuery() const {
  return QStringLiteral("SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', 'ALTER') AS HELD");
}

QString SqlServerEngine::createPrivilegeQuery() const {
  return QStringLiteral(
      "SELECT HAS_PERMS_BY_NAME(NULL, 'DATABASE', 'CREATE TABLE') * "
      "HAS_PERMS_BY_NAME(SCHEMA_NAME(), 'SCHEMA', 'ALTER') AS HELD");
}

std::optional<QString> SqlServerEngine::odbcValue(const QString& value) {
  // FreeTDS reads a value up to the next ";", or, when it opens with "{", up
  // to the first "};", taking everything in between as it stands: a doubled
  // "}" stays doubled. So a value is written as it is wherever it can be, and
  // braced only for a ";" or a leading "{"; what holds "};" or a NUL (the end
  // of the driver's C string) cannot be written at all.
  if (value.contains(QChar(0))) return std::nullopt;
  if (!value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{'))) return value;
  if (value.contains(QLatin1String("};"))) return std::nullopt;
  return QLatin1Char('{') + value + QLatin1Char('}');
}

std::optional<QString> SqlServerEngine::standardOdbcValue(const QString& value) {
  if (value.contains(QChar(0))) return std::nullopt;
  const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                     !value.contains(QLatin1Char('}')) && value.trimmed() == value;
  if (plain) return value;
  QString braced = value;
  braced.replace(QLatin1String("}"), QLatin1String("}}"));
  return QLatin1Char('{') + braced + QLatin1Char('}');
}

bool SqlServerEngine::isFreeTds(const QString& driver) {
  return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
}

QString SqlServerEngine::connectionString(const ConnectionParams& params) {
  const ServerAddress address = addressOf(params.serverName);
  const QString& host = address.host;
  const QString port = address.portGiven ? address.port : QStringLiteral("1433");
  const bool freeTds = isFreeTds(params.odbcDriver);
  QString driver = params.odbcDriver;
  driver.replace(QLatin1String("}"), QLatin1String("}}"));
  const auto written = [freeTds](const QString& value, const QString& what) {
    const std::optional<QString> text = freeTds ? odbcValue(value) : standardOdbcValue(value);
    // The value itself is not shown: it may be the password.
    if (!text)
      throw DbError(DbError::Kind::Connection,
                    QStringLiteral("%1 da base de dados central não pode ser enviado ao SQL "
                                   "Server: tem \"};\" ou o carácter NUL, que o controlador "
                                   "ODBC não consegue transmitir.")
                        .arg(what));
    return *text;
  };
  const QString application =
      params.applicationName.isEmpty()
          ? QString()
          : QStringLiteral("APP=") + written(params.applicationName,
                                             QStringLiteral("O nome do programa e do computador"));
  if (!freeTds)
    return QStringLiteral("DRIVER={%1};SERVER=%2;DATABASE=%3;UID=%4;PWD=%5")
               .arg(driver,
                    written(host + QLatin1Char(',') + port, QStringLiteral("O nome do servidor")),
                    written(params.databaseName, QStringLiteral("O nome")),
                    written(params.userName, QStringLiteral("O utilizador")),
                    written(params.password, QStringLiteral("A palavra-passe"))) +
           (application.isEmpty() ? QString() : QLatin1Char(';') + application);
  // Every value is followed by a ";": FreeTDS reads a braced value that
  // ends the text with its closing brace.
  return QStringLiteral(
             "DRIVER={%1};SERVER=%2;PORT=%3;DATABASE=%4;UID=%5;PWD=%6;%7ClientCharset=UTF-8;"
             "TDS_Version=7.4")
      .arg(driver, written(host, QStringLiteral("O nome do servidor")),
           written(port, QStringLiteral("A porta do servidor")),
           written(params.databaseName, QStringLiteral("O nome")),
           written(params.userName, QStringLiteral("O utilizador")),
           written(params.password, QStringLiteral("A palavra-passe")),
           application.isEmpty() ? QString() : application + QLatin1Char(';'));
}

void SqlServerEngine::configure(QSqlDatabase& db, const ConnectionParams& params) const {
  addressOf(params.serverName).portNumber();  // a port that cannot be is an error here
  // User and password stay inside the connection string, quoted there: the
  // ODBC driver would append them unquoted.
  db.setDatabaseName(connectionString(params));
  // Without a login timeout a port that accepts and never answers hangs.
  const int timeout = qMax(1, params.loginTimeoutSeconds);
  db.setConnectOptions(
      QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
}

QString SqlServerEngine::lockTimeoutStatement(const ConnectionParams& params) {
  // -1 waits for ever.
  const qint64 ms = params.lockTimeoutMilliseconds();
  return QStringLiteral("SET LOCK_TIMEOUT %1").arg(ms == 0 ? qint64(-1) : ms);
}

bool SqlServerEngine::openFailureMayPass(const QSqlError& error) const {
  // The ODBC driver's texts for SQLSTATE HYT00 and for a refused socket.
  // FreeTDS's "Unable to connect: Adaptive Server is unavailable" is left
  // out: it also says that a server hung up on the login, or does not exist.
  const QString text = error.text();
  for (const char* passing : {"timeout expired", "Connection refused"})
    if (text.contains(QLatin1String(passing), Qt::CaseInsensitive)) return true;
  return false;
}

DbError::OpenFailure SqlServerEngine::openFailure(const QSqlError& error) const {
  // SQL Server's error 18456 comes with FreeTDS's "unavailable" after it, so
  // the login is looked for first.
  const QString text = error.text();
  if (text.contains(QLatin1String("Login failed"), Qt::CaseInsensitive) ||
      error.nativeErrorCode().split(QLatin1Char(';')).contains(QLatin1String("18456")))
    return DbError::OpenFailure::LoginRefused;
  for (const char* unreachable :
       {"Connection refused", "timeout expired", "Adaptive Server is unavailable",
        "Unable to connect", "Server does not exist", "Named Pipes Provider"})
    if (text.contains(QLatin1String(unreachable), Qt::CaseInsensitive))
      return DbError::OpenFailure::Unreachable;
  return DbError::OpenFailure::Other;
}

void SqlServerEngine::afterOpen(QSqlDatabase& db, const ConnectionParams& params) const {
  QSqlQuery query(db);
  if (!query.exec(lockTimeoutStatement(params)))
    throw DbError::fromEngine(DbError::Kind::Connection, query.lastError().text());
}

}  // namespace qs
