#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

#include "platform/LocalTime.h"

namespace qs {

// The moment a line is written, in local time with the offset from UTC.
using LogTime = LocalTime;

// One event as one line of the log, ending in '\n':
//   2026-12-19T03:04:05.678+00:00 4711 info qs.launch text
// time (ISO 8601, milliseconds, offset), process id, level (debug, info,
// warning, critical, fatal), category, text. Line breaks in the text become
// "\n" and "\r" and other control characters "\xHH", so that an event never
// spans two lines and nothing in it can steer the terminal that shows it.
QByteArray logLine(const LogTime& time, qint64 pid, QtMsgType type, const char* category,
                   QStringView text);

// The two halves of that line. The time and its blank, which the log file
// writes when the line's turn comes (LogFile), so that the file is in time
// order also across processes:
QByteArray logStamp(const LogTime& time);
// and the rest: process id, level, category, text and the line's end.
QByteArray logLineRest(qint64 pid, QtMsgType type, const char* category, QStringView text);

}  // namespace qs
