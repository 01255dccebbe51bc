#pragma once

#include <exception>
#include <functional>

#include "platform/Prompter.h"

namespace qs {

// Runs one event handler; an exception that escapes it is shown with its own
// text in an error box and ends that handler, so none crosses the event loop.
// Returns false when the handler ended with an error. (An operation the user
// cancels is no error: it ends its handler by returning.)
bool runGuarded(Prompter& prompter, const std::function<void()>& handler);

}  // namespace qs
