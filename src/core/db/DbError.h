#pragma once

#include <QString>

#include "platform/Error.h"

class QSqlError;

namespace qs {

// Every failure of the database layer: as an Error its category is Database,
// its kind says what failed, the text is the engine's own message (or the
// layer's where no engine spoke). The text is never empty.
class DbError : public Error {
 public:
  // Busy: a lock wait ran out, because another connection holds what the
  // statement needs.
  enum class Kind { Connection, Statement, Transaction, Data, Busy };

  DbError(Kind kind, const QString& text) : Error(Category::Database, shown(text)), kind_(kind) {}

  // The error a Qt driver (`driverName`, "QPSQL") reported, of `kind`
  // unless the engine says a lock wait ran out.
  static DbError fromSql(Kind kind, const QSqlError& error, const QString& driverName);

  Kind kind() const { return kind_; }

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
};

}  // namespace qs
