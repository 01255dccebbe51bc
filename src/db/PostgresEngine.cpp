/*
 * Builds PostgreSQL's table statements from names and types put in verbatim, and fills a
 * QSqlDatabase from the connection parameters before it is opened, splitting an optional port off
 * the server name.
 */
#include "db/PostgresEngine.h"

#include "db/DbError.h"

namespace qs {

QString PostgresEngine::createTableIfMissing(const QString& table,
                                             const QStringList& columnDefinitions) const {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
      .arg(table, columnDefinitions.join(", "));
}

QString PostgresEngine::alterColumnType(const QString& table, const QString& column,
                                        const QString& declaredType) const {
  return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(table, column, declaredType);
}

void PostgresEngine::configure(QSqlDatabase& db, const ConnectionParams& params) const {
  QString host = params.serverName;
  const int colon = host.lastIndexOf(QLatin1Char(':'));
  // "db1:5433" gives port 5433 and host "db1"; without a colon past the first character the port
  // is left alone.
  if (colon > 0) {
    bool ok = false;
    const int port = host.mid(colon + 1).toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
      throw DbError(DbError::Category::Connection,
                    QStringLiteral("Porta inválida no nome do servidor: %1").arg(host));
    db.setPort(port);
    host.truncate(colon);
  }
  db.setHostName(host);
  db.setDatabaseName(params.databaseName);
  db.setUserName(params.userName);
  db.setPassword(params.password);
  // At least one second, since libpq takes zero as no limit.
  db.setConnectOptions(
      QStringLiteral("connect_timeout=%1").arg(qMax(1, params.loginTimeoutSeconds)));
}

}  // namespace qs
