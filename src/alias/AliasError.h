#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// A failure of the alias configuration: a name or value that would break the
// format, a file that does not parse, a file that cannot be locked or written.
class AliasError : public std::runtime_error {
 public:
  explicit AliasError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  QString text() const { return text_; }

 private:
  QString text_;
};

}  // namespace qs
