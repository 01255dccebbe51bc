#pragma once

#include "platform/Error.h"

namespace qs {

// A backup file that is there but cannot be read, with the file system's own
// reason.
class BackupError : public Error {
 public:
  explicit BackupError(const QString& text) : Error(Category::Backup, text) {}
};

}  // namespace qs
