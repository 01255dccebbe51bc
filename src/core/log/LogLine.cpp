/*
 * Builds log lines as bytes, with no I/O and no state kept between calls. The stamp and the rest
 * are formatted apart, so a caller can add the time last; logLine() simply joins the two. Numbers
 * are written digit by digit into stack buffers, and the message text goes through an escaping
 * pass before the closing line break is added.
 */
#include "log/LogLine.h"

#include <cstdlib>

namespace qs {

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

// Tab is let through, and so are bytes from 0x80 up, which keeps multi-byte UTF-8 characters
// intact.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; }

// Copies stretches of plain bytes in one go and breaks them only at a control byte; the last
// stretch is appended after the loop.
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
      // High half first, then low: 0x1b gives \x1b.
      const char escaped[] = {'\\', 'x', hex[c >> 4], hex[c & 0xf]};
      out.append(escaped, 4);
    }
  }
  out.append(run, end - run);
}

// Digits by hand: snprintf would be the dearest part of the line.
class Digits {
 public:
  explicit Digits(char* at) : p_(at) {}
  // Fills the field from its right end, so short values get leading zeros: 7 in width 3 gives 007.
  // Digits beyond `width` are dropped, and `value` must not be negative.
  void put(long long value, int width) {
    char* const start = p_;
    p_ += width;
    for (char* q = p_; q != start; value /= 10) *--q = char('0' + value % 10);
  }
  void put(char c) { *p_++ = c; }
  char* end() const { return p_; }

 private:
  char* p_;
};

}  // namespace

QByteArray logStamp(const LogTime& time) {
  // The stamp takes 30 of these bytes; Digits does not check bounds.
  char head[40];
  Digits d(head);
  // Whole minutes without the sign, which is written separately: -12600 seconds gives 210, shown
  // as -03:30.
  const int offset = std::abs(time.offsetSeconds) / 60;
  d.put(time.year, 4), d.put('-'), d.put(time.month, 2), d.put('-'), d.put(time.day, 2);
  d.put('T'), d.put(time.hour, 2), d.put(':'), d.put(time.minute, 2), d.put(':');
  d.put(time.second, 2), d.put('.'), d.put(time.millisecond, 3);
  d.put(time.offsetSeconds < 0 ? '-' : '+'), d.put(offset / 60, 2), d.put(':');
  d.put(offset % 60, 2), d.put(' ');
  return QByteArray(head, int(d.end() - head));
}

QByteArray logLineRest(qint64 pid, QtMsgType type, const char* category, QStringView text) {
  // Qt's own messages sometimes end in a line break of their own.
  while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r')) text.chop(1);
  const QByteArray utf8 = text.toUtf8();
  if (!category) category = "default";

  char head[24];
  Digits d(head);
  // Starts at 1 so that 0 still gets a digit; 4711 is divided three times and gives 4.
  int width = 1;
  for (long long rest = pid; rest >= 10; rest /= 10) ++width;
  d.put(pid, width), d.put(' ');

  const char* const level = levelName(type);
  QByteArray line;
  line.reserve(int(d.end() - head) + 10 + int(qstrlen(category)) + utf8.size());
  line.append(head, d.end() - head);
  line.append(level);
  line.append(' ');
  line.append(category);
  line.append(' ');
  appendEscaped(line, utf8);
  line.append('\n');
  return line;
}

QByteArray logLine(const LogTime& time, qint64 pid, QtMsgType type, const char* category,
                   QStringView text) {
  return logStamp(time) + logLineRest(pid, type, category, text);
}

}  // namespace qs
