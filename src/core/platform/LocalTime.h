#pragma once

namespace qs {

// A moment in local time, with the local offset from UTC then, read from
// the system's clock and zone on each system in its own way
// (LocalTimePosix.cpp, LocalTimeWindows.cpp).
struct LocalTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int offsetSeconds = 0;  // east of UTC is positive

  static LocalTime now();
};

}  // namespace qs
