#pragma once

#include <exception>

namespace qs {

// The user broke an operation off (the Cancel button of a progress dialog).
// It ends the event handler like an error, but the error guard shows nothing:
// the user already knows.
class UserCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "Operação cancelada pelo utilizador"; }
};

}  // namespace qs
