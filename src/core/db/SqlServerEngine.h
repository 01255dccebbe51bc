#pragma once

#include <optional>

#include "db/Engine.h"

namespace qs {

// Microsoft SQL Server through Qt's ODBC driver (FreeTDS on Linux). The
// server name is "host", "host,port" or "host:port" (port 1433 by default).
class SqlServerEngine : public Engine {
 public:
  QString name() const override { return QStringLiteral("sqlserver"); }
  QString qtDriver() const override { return QStringLiteral("QODBC"); }

  QString columnType(ColumnType type, int width) const override;
  QString textCollation() const override {
    return QStringLiteral(" COLLATE SQL_Latin1_General_CP1_CI_AS");
  }
  QString createTableIfMissing(const QString& table,
                               const QStringList& columnDefinitions) const override;
  QString alterColumnType(const QString& table, const QString& column,
                          const QString& declaredType) const override;
  QString alterColumnToVarchar(const QString& table, const QString& column,
                               int width) const override;
  QString batch(const QStringList& statements) const override;

  // sqlcmd's scripting variables, [$(name)].
  QString scriptLogin(const QString& variable) const override;
  QStringList scriptDefaults(const QVector<QPair<QString, QString>>& variables) const override;
  QString scriptCommand(const QString& file,
                        const QVector<QPair<QString, QString>>& variables) const override;
  QString scriptEnd() const override { return QStringLiteral("GO"); }
  QString grantStatement(const QStringList& privileges, const QString& table,
                         const QStringList& columns, const QString& grantee) const override;
  // ALTER on the table adds columns to it.
  QString ownerStatement(const QString& table, const QString& grantee) const override;
  QString tablePrivilegeQuery() const override;
  QString columnPrivilegeQuery() const override;
  QString alterPrivilegeQuery() const override;
  QString createPrivilegeQuery() const override;
  // An application lock owned by the transaction; sp_getapplock answers a
  // wait that ran out with a negative result, not an error, so that result
  // is raised.
  QString lockStatement() const override;
  // The user's default schema; VARCHAR(MAX) answers -1.
  QString textWidthQuery() const override;
  QString leadingIndexQuery() const override;
  // A column added without NULL takes the server's ANSI-null default, which
  // may be NOT NULL, and then cannot be added to a table that has rows.
  bool spellsOutNull() const override { return true; }

  // The ODBC connection string in the words of the driver it names
  // (FreeTDS's own keywords for FreeTDS, the ODBC standard's with the server
  // as "host,port" for Microsoft's drivers), each value written so that the
  // driver reads it back unchanged and a password cannot add keywords.
  // Throws DbError, never showing the value, for one that the driver cannot
  // carry.
  static QString connectionString(const ConnectionParams& params);
  // Whether `driver` names FreeTDS, whose connection strings differ.
  static bool isFreeTds(const QString& driver);
  // A value as FreeTDS reads it inside a connection string; nullopt when no
  // writing of it would reach the driver whole.
  static std::optional<QString> odbcValue(const QString& value);
  // A value as the ODBC standard has Microsoft's drivers read it (braced,
  // a "}" doubled inside); nullopt for a NUL.
  static std::optional<QString> standardOdbcValue(const QString& value);

  void configure(QSqlDatabase& db, const ConnectionParams& params) const override;
  // Lock waits end after params.lockTimeoutSeconds.
  void afterOpen(QSqlDatabase& db, const ConnectionParams& params) const override;
  // A login that timed out or a server that refused the socket.
  bool openFailureMayPass(const QSqlError& error) const override;
  DbError::OpenFailure openFailure(const QSqlError& error) const override;
  // The statement that bounds the session's lock waits.
  static QString lockTimeoutStatement(const ConnectionParams& params);
};

}  // namespace qs
