#include <QDateTime>

#include "platform/LocalTime.h"

namespace qs {

LocalTime LocalTime::now() {
  // From UTC, so that the time and its offset come from one reading of one
  // zone (Qt reads Windows' clock as local time, and the offset from the C
  // library, which may know another zone).
  const QDateTime now = QDateTime::currentDateTimeUtc().toLocalTime();
  const QDate date = now.date();
  const QTime time = now.time();
  LocalTime t;
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  t.hour = time.hour();
  t.minute = time.minute();
  t.second = time.second();
  t.millisecond = time.msec();
  t.offsetSeconds = now.offsetFromUtc();
  return t;
}

}  // namespace qs
