#include <qt_windows.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "platform/SharedFolder.h"

// Windows: the folder is held open while it is used, without sharing its
// deletion, so that it cannot be renamed or removed and another put in its
// place meanwhile; each name is opened by its full path with
// FILE_FLAG_OPEN_REPARSE_POINT, which opens a link (a symbolic link, a
// junction, any reparse point) itself instead of what it points to, and a
// file found to be one is refused. Every file is opened sharing reading,
// writing and deletion; Windows still refuses to rename a file that another
// program holds open, or to replace it, so a file is held open only while
// it is written (filesStayOpen()).

namespace qs {
namespace {

std::wstring native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

QString systemText(DWORD error) { return qt_error_string(int(error)); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

SharedFolder::Entry entryFrom(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return {};
  SharedFolder::Entry e;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    e.kind = SharedFolder::Entry::Kind::Link;
  else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
           ::GetFileType(handle) != FILE_TYPE_DISK)
    e.kind = SharedFolder::Entry::Kind::Other;
  else
    e.kind = SharedFolder::Entry::Kind::File;
  e.device = info.dwVolumeSerialNumber;
  e.index = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  e.size = (qint64(info.nFileSizeHigh) << 32) | qint64(info.nFileSizeLow);
  return e;
}

double elapsedMs(const LARGE_INTEGER& since) {
  LARGE_INTEGER now{}, frequency{};
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart - since.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

}  // namespace

SharedFolder::SharedFolder(QString path) : path_(std::move(path)) {}

SharedFolder::~SharedFolder() { close(); }

QString SharedFolder::shownPath(const QString& name) const {
  return QDir::toNativeSeparators(QDir(path_).filePath(name));
}

QString SharedFolder::open() {
  close();
  if (!QDir().mkpath(path_)) return QStringLiteral("a pasta não pode ser criada");
  const HANDLE handle =
      ::CreateFileW(native(path_).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return systemText(::GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  QString refused;
  if (!::GetFileInformationByHandle(handle, &info))
    refused = systemText(::GetLastError());
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    refused = QStringLiteral("a pasta %1").arg(linkText());
  else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    refused = QStringLiteral("não é uma pasta");
  if (!refused.isEmpty()) {
    ::CloseHandle(handle);
    return refused;
  }
  folder_ = reinterpret_cast<Handle>(handle);
  return {};
}

void SharedFolder::close() {
  if (folder_ != kNoFile) ::CloseHandle(reinterpret_cast<HANDLE>(folder_));
  folder_ = kNoFile;
}

SharedFolder::Handle SharedFolder::openFile(const QString& name, bool forLock, QString* reason) {
  const std::wstring path = native(QDir(path_).filePath(name));
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    *reason = linkText();
    return kNoFile;
  }
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    *reason = QStringLiteral("é uma pasta");
    return kNoFile;
  }
  // Writing moves to the end under the lock (append()); the right to write
  // anywhere is what lets a write the disk cut short be taken back.
  const DWORD access =
      forLock ? GENERIC_READ
              : FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
  const HANDLE handle =
      ::CreateFileW(path.c_str(), access, kShareAll, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = systemText(::GetLastError());
    return kNoFile;
  }
  const Entry e = entryFrom(handle);
  if (e.kind != Entry::Kind::File) {
    *reason = e.kind == Entry::Kind::Link ? linkText() : notRegularText();
    ::CloseHandle(handle);
    return kNoFile;
  }
  return reinterpret_cast<Handle>(handle);
}

SharedFolder::Entry SharedFolder::entry(const QString& name) const {
  const HANDLE handle = ::CreateFileW(
      native(QDir(path_).filePath(name)).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const Entry e = entryFrom(handle);
  ::CloseHandle(handle);
  return e;
}

QString SharedFolder::rename(const QString& from, const QString& to) {
  for (const QString& name : {from, to}) {
    const Entry e = entry(name);
    if (e.kind == Entry::Kind::Link) return linkText();
    if (e.kind == Entry::Kind::Other) return notRegularText();
  }
  if (!::MoveFileExW(native(QDir(path_).filePath(from)).c_str(),
                     native(QDir(path_).filePath(to)).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return systemText(error);
  }
  return {};
}

QString SharedFolder::remove(const QString& name) {
  if (!::DeleteFileW(native(QDir(path_).filePath(name)).c_str())) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND) return systemText(error);
  }
  return {};
}

SharedFolder::Entry SharedFolder::entryOf(Handle file) {
  return entryFrom(reinterpret_cast<HANDLE>(file));
}

bool SharedFolder::filesStayOpen() { return false; }

QString SharedFolder::append(Handle file, const QByteArray& bytes, qint64 sizeBefore) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  LARGE_INTEGER at{};
  if (!::SetFilePointerEx(handle, at, nullptr, FILE_END)) return systemText(::GetLastError());
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    DWORD written = 0;
    const DWORD piece = DWORD(qMin<qint64>(left, 1 << 30));
    if (!::WriteFile(handle, data, piece, &written, nullptr) || written == 0) {
      const DWORD error =
          written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
      if (left < bytes.size()) {
        at.QuadPart = sizeBefore;
        if (::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) ::SetEndOfFile(handle);
      }
      return systemText(error);
    }
    data += written;
    left -= written;
  }
  return {};
}

SharedFolder::Lock SharedFolder::lock(Handle file, int waitMs, QString* reason) {
  LARGE_INTEGER since{};
  ::QueryPerformanceCounter(&since);
  for (;;) {
    OVERLAPPED whole{};
    if (::LockFileEx(reinterpret_cast<HANDLE>(file),
                     LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole))
      return Lock::Taken;
    const DWORD error = ::GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
      *reason = systemText(error);
      return Lock::Failed;
    }
    if (elapsedMs(since) >= waitMs) return Lock::Busy;
    // Trying again at once would take the holder's turns at the file
    // system; a millisecond (up to a tick of the system's clock, where the
    // clock is coarse) lets it finish.
    ::Sleep(1);
  }
}

void SharedFolder::unlock(Handle file) {
  OVERLAPPED whole{};
  ::UnlockFileEx(reinterpret_cast<HANDLE>(file), 0, 1, 0, &whole);
}

void SharedFolder::closeFile(Handle file) {
  if (file != kNoFile) ::CloseHandle(reinterpret_cast<HANDLE>(file));
}

void SharedFolder::printError(const QByteArray& text) {
  std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
  std::fflush(stderr);
}

// A new file takes its folder's inheritable access list: a folder set up
// for a group (README) shares what is made in it without the program.
bool SharedFolder::groupShared(const QString&) { return false; }

bool SharedFolder::shareWithGroup(const QString&) { return true; }

}  // namespace qs
