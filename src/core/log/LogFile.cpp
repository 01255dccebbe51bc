#include "log/LogFile.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

// How lines of several processes stay whole and none is lost across a
// rotation (Linux and the other Unix systems):
//
// - The log is opened with O_APPEND, so that every write() lands at the end
//   of the file as it is then, whoever wrote last.
// - Each line takes an exclusive flock() on a companion file, <log>.lock,
//   which is never renamed nor removed: a lock on the log itself would move
//   with it to .1 at a rotation, and a process waiting on it would then hold
//   the lock of a file nobody else writes to.
// - Holding the lock, the process looks at the path: if it no longer names
//   the file it has open (another process rotated), it opens the new one.
//   Only then is the size known for sure, and a line that would take the file
//   past its limit first rotates it: .3 -> .4, ..., log -> .1, a new log.
// - The line goes out with one write() and the lock is released. A write the
//   disk cuts short is taken back (ftruncate to the size before), so a full
//   disk leaves no half line for the next one to run into.
//
// No fsync: a line that reaches the system is in the file for every other
// process at once, and a sync per line would cost more than the work logged.
// The lock is held for one write (or one rotation, a few renames), so a
// waiting process waits microseconds; a crashed holder releases it with its
// descriptors.
//
// A ready-made rotating writer was not taken: the one Debian ships
// (spdlog 1.10's rotating file sink) rotates by the size it counted itself in
// one process, so two processes on one file rotate each other's lines away
// and write past the limit; Qt has no file sink at all.
//
// Windows keeps the same rules: LockFileEx on the same companion file, and
// the log opened for each line, since a file held open there cannot be
// renamed by another process.

namespace qs {
namespace {

QString notRegular() { return QStringLiteral("não é um ficheiro normal"); }

}  // namespace

LogFile::LogFile(QString path, LogLimits limits) : path_(std::move(path)), limits_(limits) {
#ifndef Q_OS_WIN
  encodedPath_ = QFile::encodeName(path_);
#endif
}

bool LogFile::fail(const QString& reason) {
  if (!complained_) {
    complained_ = true;
    // Straight to the descriptor: through Qt's messages it would come back
    // here, and stdio's buffer could hold it back.
    const QByteArray text = "registo: não é possível escrever em \"" + QFile::encodeName(path_) +
                            "\": " + reason.toLocal8Bit() + "\n";
#ifdef Q_OS_WIN
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
#else
    const ssize_t ignored = ::write(STDERR_FILENO, text.constData(), size_t(text.size()));
    (void)ignored;
#endif
  }
  return false;
}

#ifdef Q_OS_WIN

LogFile::~LogFile() {
  if (lock_) ::CloseHandle(lock_);
}

bool LogFile::append(const QByteArray& line) {
  if (!lock_) {
    const auto now = std::chrono::steady_clock::now();
    if (now < retryAt_) return false;
    retryAt_ = now + std::chrono::seconds(1);
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
      return fail(QStringLiteral("a pasta não pode ser criada"));
    const QString lockPath = QDir::toNativeSeparators(path_ + QStringLiteral(".lock"));
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t*>(lockPath.utf16()),
                                        GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return fail(qt_error_string(int(::GetLastError())));
    lock_ = handle;
  }
  OVERLAPPED whole{};
  if (!::LockFileEx(lock_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole))
    return fail(qt_error_string(int(::GetLastError())));
  const QString reason = writeLocked(line);
  ::UnlockFileEx(lock_, 0, 1, 0, &whole);
  if (!reason.isEmpty()) return fail(reason);
  complained_ = false;
  return true;
}

QString LogFile::writeLocked(const QByteArray& line) {
  const QFileInfo info(path_);
  if (info.exists() && !info.isFile()) return notRegular();
  if (info.size() > 0 && info.size() + line.size() > limits_.maxBytes) {
    const auto numbered = [this](int n) { return path_ + QLatin1Char('.') + QString::number(n); };
    QFile::remove(numbered(qMax(limits_.keep, 1)));
    for (int n = limits_.keep - 1; n >= 1; --n) QFile::rename(numbered(n), numbered(n + 1));
    if (limits_.keep > 0 ? !QFile::rename(path_, numbered(1)) : !QFile::remove(path_))
      return QStringLiteral("o ficheiro não pode ser mudado de nome");
  }
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
    return file.errorString();
  const qint64 before = file.size();
  if (file.write(line) != line.size()) {
    const QString reason = file.errorString();
    file.resize(before);
    return reason;
  }
  return {};
}

#else

namespace {

QByteArray numbered(const QByteArray& path, int n) { return path + '.' + QByteArray::number(n); }

// Makes `folder` and those above it; 0, or the system's error.
int makeFolder(const QByteArray& folder) {
  if (folder.isEmpty()) return 0;
  if (::mkdir(folder.constData(), 0777) == 0) return 0;
  int error = errno;
  if (error == ENOENT) {
    const int slash = folder.lastIndexOf('/');
    if (slash <= 0) return error;
    if (const int above = makeFolder(folder.left(slash))) return above;
    if (::mkdir(folder.constData(), 0777) == 0) return 0;
    error = errno;
  }
  if (error != EEXIST) return error;
  // There already: by another process just now, or something else by that name.
  struct stat st {};
  return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Opens `path` for writing without ever waiting on it (a FIFO with no reader
// would hold a plain open for ever), and keeps it only if it is a regular file.
int openRegular(const QByteArray& path, int flags, struct stat* st, QString* reason) {
  const int fd = ::open(path.constData(), flags | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // ENXIO: a FIFO that nobody reads (or a device without one behind it).
    *reason = errno == ENXIO ? notRegular() : qt_error_string(errno);
    return -1;
  }
  if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    *reason = S_ISDIR(st->st_mode) ? qt_error_string(EISDIR) : notRegular();
    ::close(fd);
    return -1;
  }
  return fd;
}

// Holds the flock of the lock file for one line.
class LineLock {
 public:
  explicit LineLock(int fd) : fd_(fd) {
    while ((locked_ = ::flock(fd_, LOCK_EX) == 0) == false && errno == EINTR) {
    }
  }
  ~LineLock() {
    if (locked_) ::flock(fd_, LOCK_UN);
  }
  LineLock(const LineLock&) = delete;
  LineLock& operator=(const LineLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

}  // namespace

LogFile::~LogFile() { close(); }

void LogFile::close() {
  if (fd_ >= 0) ::close(fd_);
  if (lockFd_ >= 0) ::close(lockFd_);
  fd_ = lockFd_ = -1;
}

QString LogFile::openLog() {
  if (fd_ >= 0) ::close(fd_);
  struct stat st {};
  QString reason;
  fd_ = openRegular(encodedPath_, O_WRONLY | O_APPEND, &st, &reason);
  if (fd_ < 0) return reason;
  device_ = quint64(st.st_dev);
  inode_ = quint64(st.st_ino);
  size_ = qint64(st.st_size);
  return {};
}

QString LogFile::open() {
  const int slash = encodedPath_.lastIndexOf('/');
  if (slash > 0) {
    if (const int error = makeFolder(encodedPath_.left(slash)))
      return QStringLiteral("a pasta não pode ser criada (%1)").arg(qt_error_string(error));
  }
  struct stat st {};
  QString reason;
  lockFd_ = openRegular(encodedPath_ + ".lock", O_RDWR, &st, &reason);
  if (lockFd_ < 0) return reason;
  return openLog();
}

QString LogFile::rotate() {
  if (limits_.keep <= 0) {
    if (::unlink(encodedPath_.constData()) != 0 && errno != ENOENT) return qt_error_string(errno);
  } else {
    // Each rename replaces the one above it, the oldest last of all.
    for (int n = limits_.keep - 1; n >= 1; --n) {
      if (::rename(numbered(encodedPath_, n).constData(),
                   numbered(encodedPath_, n + 1).constData()) != 0 &&
          errno != ENOENT)
        return qt_error_string(errno);
    }
    if (::rename(encodedPath_.constData(), numbered(encodedPath_, 1).constData()) != 0)
      return qt_error_string(errno);
  }
  return openLog();
}

QString LogFile::write(const QByteArray& line) {
  const LineLock lock(lockFd_);
  if (!lock.locked()) return qt_error_string(errno);
  // Another process may have rotated since this one last wrote: then the
  // path names a new file, and the one open here is .1 or older.
  struct stat st {};
  if (::stat(encodedPath_.constData(), &st) == 0 && quint64(st.st_dev) == device_ &&
      quint64(st.st_ino) == inode_) {
    size_ = qint64(st.st_size);
  } else if (QString reason = openLog(); !reason.isEmpty()) {
    return reason;
  }
  if (size_ > 0 && size_ + line.size() > limits_.maxBytes) {
    if (QString reason = rotate(); !reason.isEmpty()) return reason;
  }
  const char* data = line.constData();
  qint64 left = line.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      if (left < line.size()) {
        // The piece written is taken back, so that no half line is left for
        // the next line to run into.
        const int ignored = ::ftruncate(fd_, off_t(size_));
        (void)ignored;
      }
      return qt_error_string(error);
    }
    data += n;
    left -= n;
  }
  return {};
}

bool LogFile::append(const QByteArray& line) {
  if (fd_ < 0) {
    if (std::chrono::steady_clock::now() < retryAt_) return false;
    if (QString reason = open(); !reason.isEmpty()) {
      close();
      retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      return fail(reason);
    }
  }
  if (QString reason = write(line); !reason.isEmpty()) {
    // A log that could not be opened again (something else now in its
    // place) is looked for again a second later; a full disk is simply
    // tried again with the next line.
    if (fd_ < 0) {
      close();
      retryAt_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
    return fail(reason);
  }
  complained_ = false;
  return true;
}

#endif

}  // namespace qs
