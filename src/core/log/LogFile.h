#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QtGlobal>
#include <chrono>

#include "platform/SharedFolder.h"

namespace qs {

// The log file that every program of a station appends to, bounded by
// rotation: when a line would take it past `maxBytes` it becomes <path>.1,
// the old .1 becomes .2 and so on up to <path>.<keep>, and the oldest is
// dropped. Several processes, of one user or of several sharing the folder
// (SharedFolder), may append to the same path at once: each line lands
// whole, once, in order of writing, also across a rotation, and each begins
// with the time it was written, so that the file is in time order.
//
// It never holds up the caller:
// - The lines take turns through a lock on <path>.lock, tried for at most
//   `lockWaitMs` (and `busyWaitMs` while the last try found it held). A line
//   that does not get it in time is kept, and written with the next one
//   that does; past `keptBytes` of them (a file's worth) the rest are
//   counted, and when writing resumes a line says how many were lost.
// - A log that cannot be written (a folder that cannot be made, no right to
//   write, a full disk, a link or anything but a regular file in the place
//   of the log, an old file or the lock) loses the line; one line on stderr
//   names that file and says why, at the first failure and again only after
//   the log has worked in between; a closed log is tried again at most once
//   a second. A rotation that fails is tried again with the next line.
// - Nothing in the folder is reached through a link (SharedFolder).
//
// Not thread-safe: one thread at a time (DiagnosticLog serialises them).
struct LogLimits {
  qint64 maxBytes = 1024 * 1024;   // a file rotates before it would pass this
  int keep = 4;                    // old files kept: <path>.1 to <path>.<keep>
  int lockWaitMs = 5;              // the longest a line waits for its turn
  int busyWaitMs = 1;              // the same while the last one waited in vain
  int lastWaitMs = 1000;           // and the lines kept when the log is closed
  qint64 keptBytes = 1024 * 1024;  // lines kept while another holds the lock
};

class LogFile {
 public:
  // The time a line begins with, read when the line is written: the
  // local time and a blank (logStamp()), or what a test gives.
  using Stamp = QByteArray (*)();
  static QByteArray stampNow();

  explicit LogFile(QString path, LogLimits limits = {}, Stamp stamp = &stampNow);
  // flush()
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  QString path() const { return path_; }
  // Appends one whole line: the stamp, then `rest` (its '\n' included),
  // with the lines kept before it, in one write. False when it was lost;
  // a line kept for the next write is not.
  bool append(const QByteArray& rest);
  // Writes the lines kept, without a new one, waiting for the lock at most
  // `lastWaitMs`: at the program's end, when nothing waits on the program
  // any more.
  void flush();
  // The lines kept now, waiting for the lock.
  int keptLines() const { return int(kept_.size()); }

 private:
  struct Failure {
    QString file;  // the one that failed, as shown
    QString reason;
    bool isFailure() const { return !reason.isEmpty(); }
  };

  bool write(const QByteArray* rest, int waitMs);
  Failure open();
  void close();
  Failure openLog();
  // Writes `lines` from *written on, counting each line written.
  Failure writeLocked(const QByteArrayList& lines, int* written);
  Failure rotate();
  // The lines kept, the one that tells of lines lost, and `rest`, each with `stamp`.
  QByteArrayList pendingLines(const QByteArray& stamp, const QByteArray* rest) const;
  bool keep(const QByteArray& rest);
  void lose(int lines, const Failure& why);
  bool fail(const Failure& failure);

  QString path_;
  QString name_;      // the log's name in its folder
  QString lockName_;  // <name>.lock
  LogLimits limits_;
  Stamp stamp_;
  SharedFolder folder_;
  SharedFolder::Handle log_ = SharedFolder::kNoFile;
  SharedFolder::Handle lock_ = SharedFolder::kNoFile;
  SharedFolder::Entry opened_;  // the open log, when last looked at
  QByteArrayList kept_;         // lines that waited for the lock, oldest first
  qint64 keptSize_ = 0;
  int lost_ = 0;        // lines lost since the last written
  QString lostReason_;  // why the first of them was
  bool busy_ = false;   // the last try found the lock held
  bool complained_ = false;
  std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace qs
