#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <ctime>

#include "platform/SharedFolder.h"

// POSIX: the folder is held open (O_DIRECTORY | O_NOFOLLOW) and every name is
// opened, looked at, renamed and removed relative to it (openat, fstatat,
// renameat, unlinkat), so that the folder cannot be swapped for another
// between two steps; every open of a name has O_NOFOLLOW, so that a link in
// its place fails (ELOOP) instead of being followed, also by O_CREAT.

namespace qs {
namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The group's read and write (and search, for a folder) added to what a new
// file or folder got from the umask; the set-group-ID bit a folder inherits
// is kept.
bool openUpToGroup(int fd, const struct stat& st) {
  const mode_t wanted = st.st_mode | S_IRGRP | S_IWGRP | (S_ISDIR(st.st_mode) ? S_IXGRP : 0);
  return (st.st_mode & 07777) == (wanted & 07777) || ::fchmod(fd, wanted & 07777) == 0;
}

bool isGroupShared(int folderFd) {
  struct stat st {};
  return ::fstat(folderFd, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID);
}

// Makes `folder` and those above it; 0, or the system's error. Each folder
// made in a group-shared one is shared with the group in turn.
int makeFolder(const QByteArray& folder) {
  if (folder.isEmpty()) return 0;
  if (::mkdir(folder.constData(), 0777) == 0) {
    SharedFolder::shareWithGroup(QFile::decodeName(folder));
    return 0;
  }
  int error = errno;
  if (error == ENOENT) {
    const int slash = folder.lastIndexOf('/');
    if (slash <= 0) return error;
    if (const int above = makeFolder(folder.left(slash))) return above;
    if (::mkdir(folder.constData(), 0777) == 0) {
      SharedFolder::shareWithGroup(QFile::decodeName(folder));
      return 0;
    }
    error = errno;
  }
  // There already: by another process just now, or something else by that
  // name, which opening it says.
  return error == EEXIST ? 0 : error;
}

SharedFolder::Entry entryFrom(const struct stat& st) {
  SharedFolder::Entry e;
  e.kind = S_ISREG(st.st_mode)   ? SharedFolder::Entry::Kind::File
           : S_ISLNK(st.st_mode) ? SharedFolder::Entry::Kind::Link
                                 : SharedFolder::Entry::Kind::Other;
  e.device = quint64(st.st_dev);
  e.index = quint64(st.st_ino);
  e.size = qint64(st.st_size);
  return e;
}

qint64 monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

SharedFolder::SharedFolder(QString path) : path_(std::move(path)) {}

SharedFolder::~SharedFolder() { close(); }

QString SharedFolder::shownPath(const QString& name) const {
  return path_.endsWith(QLatin1Char('/')) ? path_ + name : path_ + QLatin1Char('/') + name;
}

QString SharedFolder::open() {
  close();
  const QByteArray folder = encoded(path_);
  if (const int error = makeFolder(folder))
    return QStringLiteral("a pasta não pode ser criada (%1)").arg(qt_error_string(error));
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    if (::lstat(folder.constData(), &st) == 0 && S_ISLNK(st.st_mode))
      return QStringLiteral("a pasta %1").arg(linkText());
    return qt_error_string(error);
  }
  folder_ = fd;
  groupShared_ = isGroupShared(fd);
  return {};
}

void SharedFolder::close() {
  if (folder_ != kNoFile) ::close(int(folder_));
  folder_ = kNoFile;
}

SharedFolder::Handle SharedFolder::openFile(const QString& name, bool forLock, QString* reason) {
  const QByteArray file = encoded(name);
  // Never waiting on it: a FIFO with no reader would hold a plain open for
  // ever. A lock needs no right to write: a lock file another user made
  // without the group's write bit still serves.
  const int flags =
      (forLock ? O_RDONLY : O_WRONLY | O_APPEND) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  bool made = true;
  int fd = ::openat(int(folder_), file.constData(), flags | O_CREAT | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::openat(int(folder_), file.constData(), flags);
  }
  if (fd < 0) {
    // ELOOP: a link in the file's place; ENXIO: a FIFO that nobody reads
    // (or a device without one behind it).
    *reason = errno == ELOOP   ? linkText()
              : errno == ENXIO ? notRegularText()
                               : qt_error_string(errno);
    return kNoFile;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *reason = S_ISDIR(st.st_mode) ? qt_error_string(EISDIR) : notRegularText();
    ::close(fd);
    return kNoFile;
  }
  if (made && groupShared_) openUpToGroup(fd, st);
  return fd;
}

SharedFolder::Entry SharedFolder::entry(const QString& name) const {
  struct stat st {};
  if (::fstatat(int(folder_), encoded(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
  return entryFrom(st);
}

QString SharedFolder::rename(const QString& from, const QString& to) {
  for (const QString& name : {from, to}) {
    const Entry e = entry(name);
    if (e.kind == Entry::Kind::Link) return linkText();
    if (e.kind == Entry::Kind::Other) return notRegularText();
  }
  if (::renameat(int(folder_), encoded(from).constData(), int(folder_), encoded(to).constData()) !=
          0 &&
      errno != ENOENT)
    return qt_error_string(errno);
  return {};
}

QString SharedFolder::remove(const QString& name) {
  if (::unlinkat(int(folder_), encoded(name).constData(), 0) != 0 && errno != ENOENT)
    return qt_error_string(errno);
  return {};
}

SharedFolder::Entry SharedFolder::entryOf(Handle file) {
  struct stat st {};
  if (::fstat(int(file), &st) != 0) return {};
  return entryFrom(st);
}

bool SharedFolder::filesStayOpen() { return true; }

QString SharedFolder::append(Handle file, const QByteArray& bytes, qint64 sizeBefore) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(int(file), data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      if (left < bytes.size()) {
        const int ignored = ::ftruncate(int(file), off_t(sizeBefore));
        (void)ignored;
      }
      return qt_error_string(error);
    }
    data += n;
    left -= n;
  }
  return {};
}

SharedFolder::Lock SharedFolder::lock(Handle file, int waitMs, QString* reason) {
  const qint64 until = monotonicMs() + waitMs;
  for (;;) {
    if (::flock(int(file), LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      *reason = qt_error_string(errno);
      return Lock::Failed;
    }
    if (monotonicMs() >= until) return Lock::Busy;
    // A holder keeps it for one write: a fifth of a millisecond is a few
    // of its turns.
    const timespec pause{0, 200 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

void SharedFolder::unlock(Handle file) { ::flock(int(file), LOCK_UN); }

void SharedFolder::closeFile(Handle file) {
  if (file != kNoFile) ::close(int(file));
}

void SharedFolder::printError(const QByteArray& text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text.constData(), size_t(text.size()));
  (void)ignored;
}

bool SharedFolder::groupShared(const QString& folder) {
  const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool shared = isGroupShared(fd);
  ::close(fd);
  return shared;
}

bool SharedFolder::shareWithGroup(const QString& path) {
  if (!groupShared(QFileInfo(path).absolutePath())) return true;
  // By the open file, never through a link put in its place meanwhile.
  const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool shared = ::fstat(fd, &st) == 0 && openUpToGroup(fd, st);
  ::close(fd);
  return shared;
}

}  // namespace qs
