#include <time.h>

#include "platform/LocalTime.h"

namespace qs {

LocalTime LocalTime::now() {
  // The C library's clock and zone: QDateTime works the zone out again on
  // every call, at several times the cost, on the path of every log line.
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = int(ts.tv_nsec / 1000000);
  t.offsetSeconds = int(local.tm_gmtoff);
  return t;
}

}  // namespace qs
