#pragma once

#include <QString>
#include <QStringList>

#include "platform/Error.h"

class QSqlError;

namespace qs {

// Every failure of the database layer: as an Error its category is Database,
// its kind says what failed, the text is the engine's own message (or the
// layer's where no engine spoke). The text is never empty. What an engine or
// a driver says comes in through fromEngine(), fromSql(), explained() or
// busy(), which leave out the secrets SecretGuard keeps out (a refused
// login, a failing row holding the password); the constructor takes the
// program's own words as they are.
class DbError : public Error {
 public:
  // Busy: a lock wait ran out, because another connection holds what the
  // statement needs.
  enum class Kind { Connection, Statement, Transaction, Data, Busy };

  DbError(Kind kind, const QString& text)
      : Error(Category::Database, shown(text)), kind_(kind), engineText_(shown(text)) {}

  // A failure in an engine's or a driver's own words.
  static DbError fromEngine(Kind kind, const QString& engineText);
  // What a connection that could not be opened says of its server, where the
  // engine tells: it could not be reached (not running, not answering, not
  // where the alias says), or it refused the login.
  enum class OpenFailure { Other, Unreachable, LoginRefused };
  // A Connection error of an open that failed so.
  static DbError openFailed(OpenFailure failure, const QString& text);
  // The same error with `explanation` before the engine's words.
  DbError explainedWith(const QString& explanation) const;

  // A failure that the program explains: `explanation`, then on a line of
  // their own the engine's words, which engineText() keeps.
  static DbError explained(Kind kind, const QString& explanation, const QString& engineText);

  // Where a command that failed ran: what a lock wait that ran out names.
  struct Place {
    QString driverName;    // Qt's driver: "QSQLITE", "QPSQL", "QODBC"
    QString databaseName;  // as the driver has it: the file, for SQLite
    QString sql;           // the command, when there was one
  };

  // The error a Qt driver reported at `place`, of `kind` unless the engine
  // says a lock wait ran out (then as busy() says it).
  static DbError fromSql(Kind kind, const QSqlError& error, const Place& place);
  // A lock wait at `place` that ran out: a Busy error whose text says what
  // was busy (SQLite locks the central database's file as a whole; on a
  // server the tables `tables` names, else those the command names), that
  // another station or program holds it and to try again, and then the
  // engine's own text.
  static DbError busy(const Place& place, const QString& engineText,
                      const QStringList& tables = {});

  Kind kind() const { return kind_; }
  OpenFailure openFailure() const { return openFailure_; }
  // The engine's own words: the whole text but for what the program says
  // before them (a Busy error's), so that a caller saying more of its own
  // puts them after its text and not a second explanation.
  QString engineText() const { return engineText_; }

  // What is said when the driver gives no text: that is how Qt's drivers
  // report a connection the server has closed.
  static QString lostConnectionText();
  // What is said when the connection went while a command that may change
  // data was on its way: nobody can tell whether the server ran it, so it
  // is not run again.
  static QString lostDuringCommandText();

 private:
  static QString shown(const QString& text) {
    return text.trimmed().isEmpty() ? lostConnectionText() : text;
  }

  Kind kind_;
  QString engineText_;
  OpenFailure openFailure_ = OpenFailure::Other;
};

}  // namespace qs
