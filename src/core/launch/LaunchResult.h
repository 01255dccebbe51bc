#pragma once

namespace qs {

// What one step of a launch came to: Done, and the next step runs; Stopped,
// with a message the user has already been shown; or Cancelled by the user,
// who is shown nothing more. Either of the last two ends the launch. An
// error is not a result: it escapes for the error guard.
enum class StepResult { Done, Stopped, Cancelled };

// What a click's launch came to: the module started, or the launch ended,
// stopped with a message already shown or cancelled by the user.
enum class LaunchResult { Started, Stopped, Cancelled };

}  // namespace qs
