#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <chrono>

namespace qs {

// The log file that every program of a station appends to, bounded by
// rotation: when a line would take it past `maxBytes` it becomes <path>.1,
// the old .1 becomes .2 and so on up to <path>.<keep>, and the oldest is
// dropped. Several processes may append to the same path at once: each line
// lands whole, once, in order of writing, also across a rotation.
//
// A log that cannot be written (a folder that cannot be made, no right to
// write, a full disk, something other than a regular file in its place)
// never stops or holds up the caller: the line is dropped, one line saying
// which file and why goes to stderr at the first failure (and again only
// after the log has worked in between), and a closed log is tried again at
// most once a second.
//
// Not thread-safe: one thread at a time (DiagnosticLog serialises them).
struct LogLimits {
  qint64 maxBytes = 1024 * 1024;  // a file rotates before it would pass this
  int keep = 4;                   // old files kept: <path>.1 to <path>.<keep>
};

class LogFile {
 public:
  explicit LogFile(QString path, LogLimits limits = {});
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  QString path() const { return path_; }
  // Appends `line` (one whole line, its '\n' included) with one write.
  // False when it was dropped.
  bool append(const QByteArray& line);

 private:
  bool fail(const QString& reason);
#ifdef Q_OS_WIN
  QString writeLocked(const QByteArray& line);
#else
  QString open();
  void close();
  QString openLog();
  QString write(const QByteArray& line);
  QString rotate();
#endif

  QString path_;
  LogLimits limits_;
  bool complained_ = false;
  std::chrono::steady_clock::time_point retryAt_{};
#ifdef Q_OS_WIN
  void* lock_ = nullptr;  // the lock file's handle
#else
  QByteArray encodedPath_;
  int fd_ = -1;
  int lockFd_ = -1;
  quint64 device_ = 0;
  quint64 inode_ = 0;
  qint64 size_ = 0;  // the open file's size when last looked at
#endif
};

}  // namespace qs
