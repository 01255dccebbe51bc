#include "log/LogFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "log/LogLine.h"

// How lines of several processes stay whole and none is lost across a
// rotation:
//
// - Each line takes an exclusive lock on a companion file, <log>.lock, which
//   is never renamed nor removed: a lock on the log itself would move with
//   it to .1 at a rotation, and a process waiting on it would then hold the
//   lock of a file nobody else writes to.
// - Holding the lock, the process looks at the path: if it no longer names
//   the file it has open (another process rotated), it opens the new one.
//   Only then is the size known for sure, and a line that would take the file
//   past its limit first rotates it: .3 -> .4, ..., log -> .1, a new log.
// - The line, with the time read now, goes out with one write at the end of
//   the file (POSIX: O_APPEND) and the lock is released. A write the disk
//   cuts short is taken back, so a full disk leaves no half line for the
//   next one to run into. Windows cannot rename a file another program
//   holds open, nor replace one: there the log is opened for each line and
//   closed again before the lock is released.
//
// No fsync: a line that reaches the system is in the file for every other
// process at once, and a sync per line would cost more than the work logged.
// The lock is held for one write (or one rotation, a few renames), so a
// waiting process waits microseconds. One that holds it for longer (stopped
// in a debugger, or any program that locks the file) must not stop the
// menu: the wait is bounded, and a line that waited in vain is kept in
// memory for the next. A crashed holder releases the lock with its handles.
//
// A ready-made rotating writer was not taken: the one Debian ships
// (spdlog 1.10's rotating file sink) rotates by the size it counted itself in
// one process, so two processes on one file rotate each other's lines away
// and write past the limit; Qt has no file sink at all.

namespace qs {
namespace {

QString numbered(const QString& name, int n) {
  return name + QLatin1Char('.') + QString::number(n);
}

QString lostText(int lines, const QString& reason) {
  return (lines == 1 ? QStringLiteral("1 linha do registo perdeu-se antes desta")
                     : QStringLiteral("%1 linhas do registo perderam-se antes desta").arg(lines)) +
         QStringLiteral(": ") + reason;
}

}  // namespace

QByteArray LogFile::stampNow() { return logStamp(LogTime::now()); }

LogFile::LogFile(QString path, LogLimits limits, Stamp stamp)
    : path_(std::move(path)),
      name_(QFileInfo(path_).fileName()),
      lockName_(name_ + QStringLiteral(".lock")),
      limits_(limits),
      stamp_(stamp),
      folder_(QFileInfo(path_).path()) {}

LogFile::~LogFile() {
  flush();
  close();
}

bool LogFile::append(const QByteArray& rest) {
  // While another holds the lock, a line waits less: a start-up or a click
  // behind a lock held for good costs one wait and a short one a line. It
  // still waits a little, or a program writing line after line would
  // never find the lock free between two of the other's.
  return write(&rest, busy_ ? limits_.busyWaitMs : limits_.lockWaitMs);
}

void LogFile::flush() {
  if (!kept_.isEmpty() || lost_ > 0) write(nullptr, limits_.lastWaitMs);
}

bool LogFile::write(const QByteArray* rest, int waitMs) {
  const int lines = int(kept_.size()) + (rest ? 1 : 0);
  if (lock_ == SharedFolder::kNoFile) {
    if (std::chrono::steady_clock::now() < retryAt_) {
      lose(lines, {});
      return false;
    }
    if (const Failure failure = open(); failure.isFailure()) {
      close();
      retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      lose(lines, failure);
      return fail(failure);
    }
  }
  QString reason;
  switch (SharedFolder::lock(lock_, waitMs, &reason)) {
    case SharedFolder::Lock::Busy:
      busy_ = true;
      return rest && keep(*rest);
    case SharedFolder::Lock::Failed: {
      const Failure failure{folder_.shownPath(lockName_), reason};
      lose(lines, failure);
      return fail(failure);
    }
    case SharedFolder::Lock::Taken:
      break;
  }
  busy_ = false;
  const QByteArrayList pending = pendingLines(stamp_(), rest);
  int written = 0;
  const Failure failure = writeLocked(pending, &written);
  const bool logGone = log_ == SharedFolder::kNoFile;  // it could not be opened again
  if (!SharedFolder::filesStayOpen()) {
    SharedFolder::closeFile(log_);
    log_ = SharedFolder::kNoFile;
  }
  SharedFolder::unlock(lock_);
  if (failure.isFailure()) {
    // The lines not written are lost; the one that tells of earlier losses
    // is none of them, and once written they have been told.
    int notWritten = int(pending.size()) - written;
    if (lost_ > 0) {
      if (written > kept_.size()) {
        lost_ = 0;
        lostReason_.clear();
      } else {
        --notWritten;
      }
    }
    lose(notWritten, failure);
    // A log that could not be opened again (something else now in its
    // place) is looked for again a second later; a full disk is simply
    // tried again with the next line.
    if (logGone) {
      close();
      retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    return fail(failure);
  }
  kept_.clear();
  keptSize_ = 0;
  lost_ = 0;
  lostReason_.clear();
  complained_ = false;
  return true;
}

QByteArrayList LogFile::pendingLines(const QByteArray& stamp, const QByteArray* rest) const {
  QByteArrayList lines;
  lines.reserve(kept_.size() + 2);
  for (const QByteArray& line : kept_) lines << stamp + line;
  if (lost_ > 0)
    lines << stamp + logLineRest(QCoreApplication::applicationPid(), QtWarningMsg, "qs.log",
                                 lostText(lost_, lostReason_));
  if (rest) lines << stamp + *rest;
  return lines;
}

bool LogFile::keep(const QByteArray& rest) {
  if (keptSize_ + rest.size() <= limits_.keptBytes) {
    kept_ << rest;
    keptSize_ += rest.size();
    return true;
  }
  const Failure failure{folder_.shownPath(lockName_),
                        QStringLiteral("o bloqueio está preso por outro programa")};
  lost_ += 1;
  if (lostReason_.isEmpty()) lostReason_ = failure.file + QStringLiteral(": ") + failure.reason;
  return fail(failure);
}

void LogFile::lose(int lines, const Failure& why) {
  kept_.clear();
  keptSize_ = 0;
  lost_ += lines;
  if (lostReason_.isEmpty())
    lostReason_ = why.isFailure() ? why.file + QStringLiteral(": ") + why.reason
                                  : QStringLiteral("o registo estava fechado");
}

bool LogFile::fail(const Failure& failure) {
  if (!complained_) {
    complained_ = true;
    SharedFolder::printError("registo: não é possível escrever em \"" + failure.file.toUtf8() +
                             "\": " + failure.reason.toUtf8() + "\n");
  }
  return false;
}

LogFile::Failure LogFile::open() {
  if (const QString reason = folder_.open(); !reason.isEmpty())
    return {QDir::toNativeSeparators(folder_.path()), reason};
  QString reason;
  lock_ = folder_.openFile(lockName_, true, &reason);
  if (lock_ == SharedFolder::kNoFile) return {folder_.shownPath(lockName_), reason};
  return openLog();
}

void LogFile::close() {
  SharedFolder::closeFile(log_);
  SharedFolder::closeFile(lock_);
  log_ = lock_ = SharedFolder::kNoFile;
  folder_.close();
}

LogFile::Failure LogFile::openLog() {
  SharedFolder::closeFile(log_);
  QString reason;
  log_ = folder_.openFile(name_, false, &reason);
  if (log_ == SharedFolder::kNoFile) return {folder_.shownPath(name_), reason};
  opened_ = SharedFolder::entryOf(log_);
  return {};
}

LogFile::Failure LogFile::rotate() {
  if (limits_.keep <= 0) {
    if (const QString reason = folder_.remove(name_); !reason.isEmpty())
      return {folder_.shownPath(name_), reason};
    return openLog();
  }
  // Each rename replaces the one above it, the oldest last of all; none
  // renames a link, nor onto one.
  for (int n = limits_.keep; n >= 1; --n) {
    const QString from = n == 1 ? name_ : numbered(name_, n - 1);
    const QString to = numbered(name_, n);
    for (const QString& each : {from, to}) {
      const SharedFolder::Entry e = folder_.entry(each);
      if (e.kind == SharedFolder::Entry::Kind::Link)
        return {folder_.shownPath(each), SharedFolder::linkText()};
      if (e.kind == SharedFolder::Entry::Kind::Other)
        return {folder_.shownPath(each), SharedFolder::notRegularText()};
    }
    if (const QString reason = folder_.rename(from, to); !reason.isEmpty())
      return {folder_.shownPath(to), reason};
  }
  return openLog();
}

LogFile::Failure LogFile::writeLocked(const QByteArrayList& lines, int* written) {
  // Another process may have rotated since this one last wrote: then the
  // path names a new file, and the one open here is .1 or older.
  SharedFolder::Entry named;
  if (log_ != SharedFolder::kNoFile) named = folder_.entry(name_);
  if (named.sameFileAs(opened_)) {
    opened_.size = named.size;
  } else if (const Failure failure = openLog(); failure.isFailure()) {
    return failure;
  }
  // As many lines at once as the file takes; a line that would take it
  // past its limit rotates it first (a line longer than the limit goes into
  // an empty file of its own).
  while (*written < lines.size()) {
    QByteArray piece;
    int taken = *written;
    while (taken < lines.size() &&
           ((opened_.size == 0 && piece.isEmpty()) ||
            opened_.size + piece.size() + lines.at(taken).size() <= limits_.maxBytes))
      piece += lines.at(taken++);
    if (piece.isEmpty()) {
      if (const Failure failure = rotate(); failure.isFailure()) return failure;
      continue;
    }
    if (const QString reason = SharedFolder::append(log_, piece, opened_.size); !reason.isEmpty())
      return {folder_.shownPath(name_), reason};
    opened_.size += piece.size();
    *written = taken;
  }
  return {};
}

}  // namespace qs
