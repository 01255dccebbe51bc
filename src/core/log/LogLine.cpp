#include "log/LogLine.h"

#include <QDateTime>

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
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = int(ts.tv_nsec / 1000000);
  t.offsetSeconds = int(local.tm_gmtoff);
#else
  // From UTC, so that the time and its offset come from one reading of one
  // zone (Qt reads Windows' clock as local time, and the offset from the C
  // library, which may know another zone).
  const QDateTime now = QDateTime::currentDateTimeUtc().toLocalTime();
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

bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

void appendEscaped(QByteArray& out, const QByteArray& text) {
  static const char hex[] = "0123456789abcdef";
  const char* run = text.constData();  // the plain bytes not yet appended
  const char* const end = run + text.size();
  for (const char* p = run; p != end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (!isControl(c)) continue;
    out.append(run, p - run);
    run = p + 1;
    if (c == '\n') {
      out.append("\\n", 2);
    } else if (c == '\r') {
      out.append("\\r", 2);
    } else {
      const char escaped[] = {'\\', 'x', hex[c >> 4], hex[c & 0xf]};
      out.append(escaped, 4);
    }
  }
  out.append(run, end - run);
}

}  // namespace

QByteArray logLine(const LogTime& time, qint64 pid, QtMsgType type, const char* category,
                   QStringView text) {
  // Qt's own messages sometimes end in a line break of their own.
  while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r')) text.chop(1);
  const QByteArray utf8 = text.toUtf8();

  // Digits by hand: snprintf would be the dearest part of the line.
  char head[64];
  char* p = head;
  const auto digits = [&p](long long value, int width) {
    char* const start = p;
    p += width;
    for (char* q = p; q != start; value /= 10) *--q = char('0' + value % 10);
  };
  const auto put = [&p](char c) { *p++ = c; };
  const int offset = std::abs(time.offsetSeconds) / 60;
  digits(time.year, 4), put('-'), digits(time.month, 2), put('-'), digits(time.day, 2), put('T');
  digits(time.hour, 2), put(':'), digits(time.minute, 2), put(':'), digits(time.second, 2);
  put('.'), digits(time.millisecond, 3), put(time.offsetSeconds < 0 ? '-' : '+');
  digits(offset / 60, 2), put(':'), digits(offset % 60, 2), put(' ');
  int width = 1;
  for (long long rest = pid; rest >= 10; rest /= 10) ++width;
  digits(pid, width), put(' ');

  const char* const level = levelName(type);
  QByteArray line;
  line.reserve(int(p - head) + 10 + int(qstrlen(category)) + utf8.size());
  line.append(head, p - head);
  line.append(level);
  line.append(' ');
  line.append(category ? category : "default");
  line.append(' ');
  appendEscaped(line, utf8);
  line.append('\n');
  return line;
}

}  // namespace qs
