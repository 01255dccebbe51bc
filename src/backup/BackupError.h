#pragma once

#include <QString>
#include <stdexcept>

namespace qs {

// A backup file that is there but cannot be read, with the file system's own
// reason.
class BackupError : public std::runtime_error {
 public:
  explicit BackupError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  QString text() const { return text_; }

 private:
  QString text_;
};

}  // namespace qs
