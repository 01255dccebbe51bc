/*
 * Asks Windows for the program's path, its user and the parent's console, with argv[0] or USERNAME
 * as fallback when a name lookup fails.
 */
#include <qt_windows.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/OwnProcess.h"

namespace qs {
namespace {

// Whether a standard handle already leads somewhere (a file or a pipe the
// caller redirected it to).
bool leadsSomewhere(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

QString OwnProcess::programFolder(const char* argv0) {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    // A length equal to the buffer's size means the path was cut short: 260 characters become 520
    // and the call is repeated.
    if (length < path.size()) {
      return QFileInfo(
                 QDir::fromNativeSeparators(QString::fromWCharArray(path.data(), int(length))))
          .absolutePath();
    }
    path.resize(path.size() * 2);
  }
}

QString OwnProcess::userName() {
  wchar_t name[257];  // UNLEN + 1
  DWORD size = DWORD(std::size(name));
  if (!::GetUserNameW(name, &size)) return qEnvironmentVariable("USERNAME");
  // On success the size counts the closing null: "ana" gives 4, so 3 characters are taken.
  return QString::fromWCharArray(name, int(size) - 1);
}

void OwnProcess::attachParentConsole() {
  const bool out = leadsSomewhere(STD_OUTPUT_HANDLE);
  const bool err = leadsSomewhere(STD_ERROR_HANDLE);
  if (out && err) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  // Only a stream that led nowhere is reopened, so output redirected to a file stays there.
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace qs
