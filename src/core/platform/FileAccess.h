#pragma once

#include <QString>

namespace qs {

// What the user running the program may do with a file or folder, as the
// system decides it (its groups, an access list, a read-only file system),
// found out without opening or changing anything (FileAccessPosix.cpp,
// FileAccessWindows.cpp).
namespace FileAccess {

// A file may be opened for writing; in a folder, files may be made,
// replaced and removed.
bool mayWrite(const QString& path);
// A file may be read; a folder's entries may be listed and opened.
bool mayRead(const QString& path);

}  // namespace FileAccess
}  // namespace qs
