#pragma once

namespace qs {

// How much the diagnostic log says. Off: no log at all, for a measurement
// without it.
enum class LogLevel { Info, Debug, Off };

}  // namespace qs
