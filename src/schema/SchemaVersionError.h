#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// A stored schema version from which no minor number can be formed.
class SchemaVersionError : public std::runtime_error {
 public:
  explicit SchemaVersionError(const QString& text)
      : std::runtime_error(text.toStdString()), text_(text) {}
  QString text() const { return text_; }

 private:
  QString text_;
};

}  // namespace qs
