#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// The one base of the program's own failures. The category says which part
// of the program failed; the text is what the user is shown (what() holds the
// same text), and it is the text the error guard puts in its message box.
// A throw site names its category; a catch site that only needs to know what
// failed catches Error and reads category(). The two classes derived from it
// carry details of their own: DbError (its kind) and FileCopyError (the kind,
// the file and the reason).
class Error : public std::runtime_error {
 public:
  enum class Category { Database, Alias, Backup, Schema, File, Demo };

  Error(Category category, const QString& text)
      : std::runtime_error(text.toStdString()), category_(category), text_(text) {}

  Category category() const { return category_; }
  QString text() const { return text_; }

 private:
  Category category_;
  QString text_;
};

}  // namespace qs
