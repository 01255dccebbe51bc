#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

namespace qs {

// A moment in local time, with the local offset from UTC then.
struct LogTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int offsetSeconds = 0;  // east of UTC is positive

  static LogTime now();
};

// One event as one line of the log, ending in '\n':
//   2026-12-19T03:04:05.678+00:00 4711 info qs.launch text
// time (ISO 8601, milliseconds, offset), process id, level (debug, info,
// warning, critical, fatal), category, text. Line breaks in the text become
// "\n" and "\r" and other control characters "\xHH", so that an event never
// spans two lines and nothing in it can steer the terminal that shows it.
QByteArray logLine(const LogTime& time, qint64 pid, QtMsgType type, const char* category,
                   QStringView text);

}  // namespace qs
