#pragma once

#include "platform/Error.h"

namespace qs {

// A failure of the alias configuration: a name or value that would break the
// format, a file that does not parse, a file that cannot be locked or written.
class AliasError : public Error {
 public:
  explicit AliasError(const QString& text) : Error(Category::Alias, text) {}
};

}  // namespace qs
