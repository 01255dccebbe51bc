#pragma once

// Real failures of the file system, made on purpose in the middle of a copy
// (Linux): a source whose reads start failing, a file-size limit, and the
// file access of an ordinary user for a test that runs as root, so that a
// folder without write permission or a file without read permission is
// refused to it as it is to everyone else. Windows can be made to show none
// of them here: there nothing breaks and nothing changes (the rows that need
// a fault skip with QS_SKIP_ON_WINDOWS).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace qs::faults {

#ifdef Q_OS_WIN
inline bool breakReadsOf(const QString&) { return false; }
class FileSizeLimit {
 public:
  explicit FileSizeLimit(qint64) {}
};
class OrdinaryFileAccess {
 public:
  explicit OrdinaryFileAccess(bool = true) {}
};
#else

// Makes every further read of the open file at `path` fail (EISDIR): the
// descriptor that reads it is replaced by one of a folder. False when this
// process has no such file open.
inline bool breakReadsOf(const QString& path) {
  const QString wanted = QFileInfo(path).canonicalFilePath();
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& entry :
       fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (QFileInfo(fds.filePath(entry)).symLinkTarget() != wanted) continue;
    const int folder = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool replaced = folder >= 0 && ::dup2(folder, entry.toInt()) >= 0;
    if (folder >= 0) ::close(folder);
    return replaced;
  }
  return false;
}

// While it lives, no file of this process may grow past `bytes`.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

// While it lives, files are opened with the rights of the user "nobody" when
// the test runs as root, whom permissions do not stop; otherwise, or when not
// `wanted`, nothing changes. The folders on the way must let others through.
class OrdinaryFileAccess {
 public:
  explicit OrdinaryFileAccess(bool wanted = true) : root_(wanted && ::geteuid() == 0) {
    if (root_) ::setfsuid(65534);
  }
  ~OrdinaryFileAccess() {
    if (root_) ::setfsuid(0);
  }
  OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
  OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

 private:
  bool root_;
};

#endif

// Lets others through the folder `path` (a temporary folder is made for its
// owner alone).
inline void openForOthers(const QString& path) {
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOther | QFile::ExeGroup |
                                  QFile::ReadOther | QFile::ReadGroup);
}

}  // namespace qs::faults
