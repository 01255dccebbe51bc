#pragma once

#include <QString>

#include "platform/Error.h"

class QSqlError;

namespace qs {

// Every failure of the database layer: the category says what failed, the
// text is the engine's own message (or the layer's where no engine spoke).
// The text is never empty. As an Error its category is Database; its own
// category() (which hides the base's) says how the database failed.
class DbError : public Error {
 public:
  // Busy: a lock wait ran out, because another connection holds what the
  // statement needs.
  enum class Category { Connection, Statement, Transaction, Data, Busy };

  DbError(Category category, const QString& text)
      : Error(Error::Category::Database, shown(text)), category_(category) {}

  // The error a Qt driver (`driverName`, "QPSQL") reported, in `category`
  // unless the engine says a lock wait ran out.
  static DbError fromSql(Category category, const QSqlError& error, const QString& driverName);

  Category category() const { return category_; }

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

  Category category_;
};

}  // namespace qs
