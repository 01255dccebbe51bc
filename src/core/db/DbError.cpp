/*
 * Builds the DbError values that Connection throws, from a driver's QSqlError or from text already
 * at hand. A lock wait that ran out becomes Busy whatever kind the caller passed, while other SQL
 * failures keep the caller's kind. Engine text is passed through SecretGuard on the way, except in
 * openFailed(), whose caller must hand over text already cleaned.
 */
#include "db/DbError.h"

#include <QDir>
#include <QSqlError>
#include <QStringList>

#include "db/Statement.h"
#include "log/SecretGuard.h"

namespace qs {
namespace {

// The codes by which each driver says that a lock wait ran out: PostgreSQL's
// SQLSTATE lock_not_available (lock_timeout), SQL Server's error 1222
// (LOCK_TIMEOUT), SQLite's SQLITE_BUSY (busy timeout).
bool isLockTimeout(const QSqlError& error, const QString& driverName) {
  const QString code = error.nativeErrorCode();
  if (driverName == QLatin1String("QPSQL")) return code == QLatin1String("55P03");
  // ODBC can join several native codes with semicolons, so "3621;1222" is split and each code
  // compared whole.
  if (driverName == QLatin1String("QODBC"))
    return code.split(QLatin1Char(';')).contains(QLatin1String("1222")) ||
           error.databaseText().contains(QLatin1String("Lock request time out"));
  // The low byte of an extended SQLite code is its primary code: 517 & 0xff is 5, SQLITE_BUSY.
  if (driverName == QLatin1String("QSQLITE")) return (code.toInt() & 0xff) == 5;
  return false;
}

}  // namespace

DbError DbError::openFailed(OpenFailure failure, const QString& text) {
  DbError error(Kind::Connection, text);
  error.openFailure_ = failure;
  return error;
}

DbError DbError::explainedWith(const QString& explanation) const {
  // explained() builds a new error, so openFailure_ has to be copied over by hand.
  DbError error = explained(kind_, explanation, engineText_);
  error.openFailure_ = openFailure_;
  return error;
}

DbError DbError::fromSql(Kind kind, const QSqlError& error, const Place& place) {
  // Connection::lostBy() and commit() rely on Busy to leave the connection open.
  if (isLockTimeout(error, place.driverName)) return busy(place, error.text());
  return fromEngine(kind, error.text());
}

DbError DbError::fromEngine(Kind kind, const QString& engineText) {
  return DbError(kind, SecretGuard::program().cleaned(engineText));
}

DbError DbError::busy(const Place& place, const QString& engineText, const QStringList& tables) {
  QString what;
  // SQLite locks the whole file, so the message names the file and ignores `tables`.
  if (place.driverName == QLatin1String("QSQLITE")) {
    what = QStringLiteral("O ficheiro da base de dados central %1 está a ser usado")
               .arg(QDir::toNativeSeparators(place.databaseName));
  } else {
    // Tables given by the caller win over those found in the SQL; takeTurn() needs this, as its
    // lock statement names none.
    const QStringList named = tables.isEmpty() ? Statement::tableNamesOf(place.sql) : tables;
    what = named.isEmpty() ? QStringLiteral("Uma tabela da base de dados central está a ser usada")
           : named.size() == 1 ? QStringLiteral("A tabela %1 está a ser usada").arg(named.first())
                               : QStringLiteral("Uma das tabelas %1 está a ser usada")
                                     .arg(named.join(QStringLiteral(", ")));
  }
  return explained(Kind::Busy,
                   what + QStringLiteral(" por outro posto ou programa e não ficou livre a tempo. "
                                         "Tente de novo daqui a pouco."),
                   engineText);
}

DbError DbError::explained(Kind kind, const QString& explanation, const QString& engineText) {
  const QString words = shown(SecretGuard::program().cleaned(engineText));
  DbError error(kind, explanation + QStringLiteral("\n\n") + words);
  // Kept apart from the explanation so that takeTurn() can word the error anew without repeating
  // the first explanation.
  error.engineText_ = words;
  return error;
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
