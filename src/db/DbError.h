#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// Every failure of the database layer: the category says what failed, the
// text is the engine's own message (or the layer's where no engine spoke).
class DbError : public std::runtime_error {
 public:
  enum class Category { Connection, Statement, Transaction, Data };

  DbError(Category category, const QString& text)
      : std::runtime_error(text.toStdString()), category_(category), text_(text) {}

  Category category() const { return category_; }
  QString text() const { return text_; }

 private:
  Category category_;
  QString text_;
};

}  // namespace qs
