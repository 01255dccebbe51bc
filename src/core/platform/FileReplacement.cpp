#include "platform/FileReplacement.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

#include "platform/SharedFolder.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>

#include <string>
#include <vector>
#endif

namespace qs {
namespace {

const QLatin1String kSuffix(".tmp");
constexpr int kRandomLength = 6;

QString randomPart() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString part;
  for (int i = 0; i < kRandomLength; ++i)
    part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
  return part;
}

#ifdef Q_OS_UNIX
QString systemReason() { return qt_error_string(errno); }

// A leftover is removed only while this program holds its lock, so that a
// writer cannot take it up meanwhile; and only when its name still names
// the file that was locked.
void removeIfUnused(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat locked {};
  struct stat named {};
  const qint64 ageMs = ::fstat(fd, &locked) == 0 ? QDateTime::currentMSecsSinceEpoch() -
                                                       qint64(locked.st_mtim.tv_sec) * 1000 -
                                                       locked.st_mtim.tv_nsec / 1000000
                                                 : 0;
  // This program's writers lock their file before they write a byte; one
  // that is unlocked but changed within the last minute may be just made,
  // or written by a program that takes no lock.
  const bool unused = S_ISREG(locked.st_mode) && ageMs >= FileReplacement::kLeftoverAgeMs &&
                      ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (unused && ::lstat(native.constData(), &named) == 0 && named.st_dev == locked.st_dev &&
      named.st_ino == locked.st_ino)
    ::unlink(native.constData());
  ::close(fd);
}
#else
const wchar_t* wide(const QString& path) { return reinterpret_cast<const wchar_t*>(path.utf16()); }

void removeIfUnused(const QString& path) {
  // A writer holds its temporary file open without sharing its deletion,
  // from its creation to its rename: the removal fails while it is at work.
  const QFileInfo info(path);
  if (!info.isFile() || info.isSymLink()) return;
  // A program that takes no lock and shares the deletion may still be at
  // it: a file that changed within the last minute is left alone too.
  if (info.lastModified().msecsTo(QDateTime::currentDateTime()) < FileReplacement::kLeftoverAgeMs)
    return;
  ::DeleteFileW(wide(QDir::toNativeSeparators(path)));
}

// Puts the open file in the place of `target` by its handle, so that it is
// never closed under its temporary name, where another program would take
// it for a leftover. A reader that holds the target open without sharing
// its deletion holds the rename up: it is tried again for a moment.
QString renameOpenFile(HANDLE handle, const QString& target) {
  const std::wstring name = QDir::toNativeSeparators(target).toStdWString();
  std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = DWORD(name.size() * sizeof(wchar_t));
  std::copy(name.begin(), name.end(), info->FileName);
  for (int attempt = 0;; ++attempt) {
    if (::SetFileInformationByHandle(handle, FileRenameInfo, info, DWORD(buffer.size()))) return {};
    const DWORD error = ::GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 40)
      return qt_error_string(int(error));
    ::Sleep(50);
  }
}
#endif

}  // namespace

FileReplacement::FileReplacement(QString target) : target_(QFileInfo(target).absoluteFilePath()) {}

FileReplacement::~FileReplacement() { cancel(); }

bool FileReplacement::isTemporaryName(const QString& fileName, const QString& targetName) {
  const qsizetype length = targetName.size() + 1 + kRandomLength + kSuffix.size();
  if (fileName.size() != length || !fileName.startsWith(targetName + QLatin1Char('.')) ||
      !fileName.endsWith(kSuffix))
    return false;
  const QStringView random = QStringView(fileName).mid(targetName.size() + 1, kRandomLength);
  return std::all_of(random.begin(), random.end(),
                     [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

void FileReplacement::removeLeftovers(const QString& target) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  const QString name = info.fileName();
  for (const QString& entry :
       folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (isTemporaryName(entry, name)) removeIfUnused(folder.filePath(entry));
  }
}

bool FileReplacement::isRunningProgram(const QString& path) {
#ifdef Q_OS_WIN
  // A program's file is shared for reading only while it runs: opening it
  // for writing, whatever this one shares, is a sharing violation.
  const HANDLE handle = ::CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    ::CloseHandle(handle);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
#else
  Q_UNUSED(path);
  return false;
#endif
}

bool FileReplacement::syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
#else
  // NTFS writes a rename to its journal: there is no folder to flush.
  Q_UNUSED(folder);
  return true;
#endif
}

void FileReplacement::startWriteBack(qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
  ::sync_file_range(file_.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
  Q_UNUSED(offset);
  Q_UNUSED(length);
#endif
}

QString FileReplacement::makeExecutable() {
#ifdef Q_OS_UNIX
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // In a programs folder shared by a group, all three for the group
  // whatever the umask says, so that the next user's update may replace it.
  const mode_t group = groupShared_ ? 0070 : 0;
  if (::fchmod(file_.handle(), (0777 & ~mask) | group) != 0) return systemReason();
#endif
  return {};
}

QString FileReplacement::open() {
#ifdef Q_OS_UNIX
  // Past a file-size limit (RLIMIT_FSIZE) the system ends the program with
  // SIGXFSZ, which would leave the temporary file behind; ignored, the write
  // fails with EFBIG and the replacement is cancelled like any other.
  static const bool ignored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
  Q_UNUSED(ignored);
#endif
  cancel();
  removeLeftovers(target_);
  const QFileInfo existing(target_);
  const QString folder = existing.absolutePath();
  const QString name = existing.fileName();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + randomPart() + kSuffix);
#ifdef Q_OS_UNIX
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return systemReason();
    }
    temporary_ = path;
    // Locked before the first byte is written (see removeIfUnused). With
    // the target's own permissions; in a folder shared by a group, also
    // for the group to write, whatever the umask or the target say.
    struct stat target {};
    struct stat made {};
    const bool hasTarget =
        ::stat(QFile::encodeName(target_).constData(), &target) == 0 && S_ISREG(target.st_mode);
    groupShared_ = SharedFolder::groupShared(folder);
    const mode_t group = groupShared_ ? (S_IRGRP | S_IWGRP) : 0;
    // Elsewhere the new file's own permissions are left alone: some file
    // systems refuse to have them changed.
    const bool change = hasTarget || group != 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (!hasTarget && ::fstat(fd, &made) != 0) ||
        (change &&
         ::fchmod(fd, ((hasTarget ? target.st_mode : made.st_mode) | group) & 07777) != 0)) {
      const QString reason = systemReason();
      ::close(fd);
      cancel();
      return reason;
    }
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
      ::close(fd);
      const QString reason = file_.errorString();
      cancel();
      return reason;
    }
    return {};
#else
    // Its access list comes from the folder, as a new file's does; DELETE
    // lets it be renamed by its handle, and no one else may remove it.
    const HANDLE handle =
        ::CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      return qt_error_string(int(error));
    }
    temporary_ = path;
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
      const QString reason = qt_error_string(errno);
      ::CloseHandle(handle);
      cancel();
      return reason;
    }
    if (!file_.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
      const QString reason = file_.errorString();
      ::_close(fd);
      cancel();
      return reason;
    }
    return {};
#endif
  }
  return QStringLiteral("não foi possível escolher um nome temporário livre em %1")
      .arg(QDir::toNativeSeparators(folder));
}

QString FileReplacement::write(const char* data, qint64 size) {
  qint64 written = 0;
  while (written < size) {
    const qint64 n = file_.write(data + written, size - written);
    if (n <= 0) break;
    written += n;
  }
  if (written == size) return {};
  const QString reason = file_.errorString();
  return reason.trimmed().isEmpty() ? QStringLiteral("erro de escrita") : reason;
}

QString FileReplacement::commit() {
  if (temporary_.isEmpty() || !file_.isOpen())
    return QStringLiteral("o ficheiro temporário não está aberto");
  QString reason;
#ifdef Q_OS_UNIX
  // Renamed while still open and locked: no one may take it for a leftover.
  if (::fsync(file_.handle()) != 0 || ::rename(QFile::encodeName(temporary_).constData(),
                                               QFile::encodeName(target_).constData()) != 0) {
    reason = systemReason();
    cancel();
    return reason;
  }
  file_.close();
  temporary_.clear();
#else
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file_.handle()));
  if (!::FlushFileBuffers(handle)) {
    reason = qt_error_string(int(::GetLastError()));
    cancel();
    return reason;
  }
  reason = renameOpenFile(handle, target_);
  if (!reason.isEmpty()) {
    cancel();
    return reason;
  }
  file_.close();
  temporary_.clear();
#endif
  // The file is in place. Some file systems cannot flush a folder (and say
  // so): the rename then lasts as long as they keep it.
  syncFolder(QFileInfo(target_).absolutePath());
  return {};
}

void FileReplacement::cancel() {
  file_.close();
  if (temporary_.isEmpty()) return;
  QFile::remove(temporary_);
  temporary_.clear();
}

}  // namespace qs
