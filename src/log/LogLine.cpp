/*
 * Builds one log line as UTF-8 bytes from a time, process id, message type, category and text. The
 * time arrives already taken apart, with its offset from UTC, so formatting asks no clock or time
 * zone. Control characters in the text are escaped, so a message with line breaks inside still
 * takes a single line.
 */
#include "log/LogLine.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <time.h>
#endif

namespace qs {

LogTime LogTime::now() {
  LogTime t;
#ifdef Q_OS_UNIX
  // The C library's clock and zone: QDateTime works the zone out again on
  // every call, at several times the cost, on the path of every line.
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  // The C library counts years from 1900 and months from 0.
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = int(ts.tv_nsec / 1000000);
  t.offsetSeconds = int(local.tm_gmtoff);
#else
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  t.hour = time.hour();
  t.minute = time.minute();
  t.second = time.second();
  t.millisecond = time.msec();
  t.offsetSeconds = now.offsetFromUtc();
#endif
  return t;
}

namespace {

const char* levelName(QtMsgType type) {
  switch (type) {
    case QtDebugMsg:
      return "debug";
    case QtInfoMsg:
      return "info";
    case QtWarningMsg:
      return "warning";
    case QtCriticalMsg:
      return "critical";
    case QtFatalMsg:
      return "fatal";
  }
  return "info";
}

// Tabs pass, and so do bytes from 0x80 up, which keeps UTF-8 sequences whole. The parameter must
// be unsigned: as a negative signed char such a byte would fall below 0x20.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

void appendEscaped(QByteArray& out, const QByteArray& text) {
  static const char hex[] = "0123456789abcdef";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (!isControl(c)) {
      out.append(ch);
    } else if (c == '\n') {
      out.append("\\n", 2);
    } else if (c == '\r') {
      out.append("\\r", 2);
    } else {
      // One hex digit for each half of the byte: 0x1b becomes \x1b.
      const char escaped[] = {'\\', 'x', hex[c >> 4], hex[c & 0xf]};
      out.append(escaped, 4);
    }
  }
}

}  // namespace

QByteArray logLine(const LogTime& time, qint64 pid, QtMsgType type, const char* category,
                   QStringView text) {
  // Qt's own messages sometimes end in a line break of their own.
  while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r')) text.chop(1);
  const QByteArray utf8 = text.toUtf8();

  char head[96];
  // The sign is written separately, so the minutes are taken from the absolute value: -12600
  // seconds gives 210 minutes, written as -03:30.
  const int offset = std::abs(time.offsetSeconds) / 60;
  const int n =
      std::snprintf(head, sizeof head, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d %lld %s ",
                    time.year, time.month, time.day, time.hour, time.minute, time.second,
                    time.millisecond, time.offsetSeconds < 0 ? '-' : '+', offset / 60, offset % 60,
                    static_cast<long long>(pid), levelName(type));
  QByteArray line;
  line.reserve(n + int(qstrlen(category)) + utf8.size() + 16);
  // snprintf returns the length it needed, which can exceed the buffer, or a negative value on
  // failure; the bounds keep the copy within the characters head can hold.
  line.append(head, qBound(0, n, int(sizeof head) - 1));
  line.append(category ? category : "default");
  line.append(' ');
  appendEscaped(line, utf8);
  line.append('\n');
  return line;
}

}  // namespace qs
