#include "db/DbError.h"

#include <QSqlError>
#include <QStringList>

namespace qs {
namespace {

// The codes by which each driver says that a lock wait ran out: PostgreSQL's
// SQLSTATE lock_not_available (lock_timeout), SQL Server's error 1222
// (LOCK_TIMEOUT), SQLite's SQLITE_BUSY (busy timeout).
bool isLockTimeout(const QSqlError& error, const QString& driverName) {
  const QString code = error.nativeErrorCode();
  if (driverName == QLatin1String("QPSQL")) return code == QLatin1String("55P03");
  if (driverName == QLatin1String("QODBC"))
    return code.split(QLatin1Char(';')).contains(QLatin1String("1222")) ||
           error.databaseText().contains(QLatin1String("Lock request time out"));
  if (driverName == QLatin1String("QSQLITE")) return (code.toInt() & 0xff) == 5;
  return false;
}

}  // namespace

DbError DbError::fromSql(Kind kind, const QSqlError& error, const QString& driverName) {
  return DbError(isLockTimeout(error, driverName) ? Kind::Busy : kind, error.text());
}

QString DbError::lostConnectionText() {
  return QStringLiteral("A ligação à base de dados central foi perdida.");
}

QString DbError::lostDuringCommandText() {
  return QStringLiteral(
      "A ligação à base de dados perdeu-se durante o comando: não se sabe se ele chegou a ser "
      "executado.");
}

}  // namespace qs
