#pragma once

#include "db/Engine.h"

namespace qs {

// PostgreSQL through Qt's QPSQL driver. The server name is "host" or
// "host:port".
class PostgresEngine : public Engine {
 public:
  QString name() const override { return QStringLiteral("postgresql"); }
  QString qtDriver() const override { return QStringLiteral("QPSQL"); }

  QString alterColumnType(const QString& table, const QString& column,
                          const QString& declaredType) const override;
  QString alterColumnToVarchar(const QString& table, const QString& column,
                               int width) const override;

  // An advisory lock on a hash of the resource: two resources that hash
  // alike only wait for each other needlessly.
  QString lockStatement() const override;
  // The catalogue holds unquoted names folded to lower case.
  QString textWidthQuery() const override;
  QString leadingIndexQuery() const override;

  // psql's variables, :"name" an identifier quoted as it stands.
  QString scriptLogin(const QString& variable) const override;
  QStringList scriptDefaults(const QVector<QPair<QString, QString>>& variables) const override;
  QString scriptCommand(const QString& file,
                        const QVector<QPair<QString, QString>>& variables) const override;
  // Only a table's owner may add columns to it.
  QString ownerStatement(const QString& table, const QString& grantee) const override;
  QString tablePrivilegeQuery() const override;
  QString columnPrivilegeQuery() const override;
  QString alterPrivilegeQuery() const override;
  QString createPrivilegeQuery() const override;

  void configure(QSqlDatabase& db, const ConnectionParams& params) const override;
  // The session's time zone becomes this computer's: Qt sends date-times with
  // the local offset and reads TIMESTAMP columns as local time, so a server
  // in another zone would otherwise shift every date-time it stores. Lock
  // waits end after params.lockTimeoutSeconds (lock_timeout).
  void afterOpen(QSqlDatabase& db, const ConnectionParams& params) const override;
  // The whole text in one request; the first failing statement ends it and
  // its error is raised.
  void executeBatch(QSqlDatabase& db, const QString& text) const override;
  void executeUtf8Batch(QSqlDatabase& db, const char* text) const override;
  // What the server sent while the session was idle is read without
  // waiting: a session it ended has left the socket at its end.
  bool closedByServer(QSqlDatabase& db) const override;
  bool openFailureMayPass(const QSqlError& error) const override;
  DbError::OpenFailure openFailure(const QSqlError& error) const override;
  QString columnName(const QString& engineName) const override { return engineName.toUpper(); }
};

}  // namespace qs
