#pragma once

#include "platform/Error.h"

namespace qs {

// A stored schema version from which no minor number can be formed.
class SchemaVersionError : public Error {
 public:
  explicit SchemaVersionError(const QString& text) : Error(Category::Schema, text) {}
};

}  // namespace qs
