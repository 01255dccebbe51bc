#pragma once

#include <optional>

namespace qs {

// What one step of a launch came to: Done, and the next step runs; Stopped,
// with a message the user has already been shown; or Cancelled by the user,
// who is shown nothing more. Either of the last two ends the launch. An
// error is not a result: it escapes for the error guard.
enum class StepResult { Done, Stopped, Cancelled };

// What the update step came to. `step` says whether the launch goes on:
// Done, also after a copy that could not be made (the user has been told
// and the old program is started), or Cancelled when the user broke the
// copy off. `copy` says what the copy step came to when it ran: Done once
// the program was copied, Stopped when the share did not hold it.
struct UpdateResult {
  StepResult step = StepResult::Done;
  std::optional<StepResult> copy;
};

// What a click's launch came to: the module started, or the launch ended,
// stopped with a message already shown or cancelled by the user.
enum class LaunchResult { Started, Stopped, Cancelled };

}  // namespace qs
