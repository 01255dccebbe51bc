#include "db/SqlitePrivateFiles.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QString>

#include "platform/OwnerOnly.h"

namespace qs {
namespace {

sqlite3_vfs* systemFiles = nullptr;
sqlite3_vfs privateFiles;

// SQLite's own open, then the owner's access alone on a file it has just
// made. The file is still empty then: its rows are written after this
// returns.
int openPrivately(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  const QString path = name ? QString::fromUtf8(name) : QString();
  const bool creates = name != nullptr && (flags & SQLITE_OPEN_CREATE) && !QFileInfo::exists(path);
  const int rc = systemFiles->xOpen(systemFiles, name, file, flags, outFlags);
  if (rc == SQLITE_OK && creates) restrictToOwner(path);
  return rc;
}

}  // namespace

void SqlitePrivateFiles::install() {
  static const bool installed = [] {
    systemFiles = sqlite3_vfs_find(nullptr);
    if (!systemFiles) return false;
    // Everything else is SQLite's own; its methods get the file layer they
    // belong to from the files and from pAppData, which stays the same.
    privateFiles = *systemFiles;
    privateFiles.zName = "qs-private-files";
    privateFiles.pNext = nullptr;
    privateFiles.xOpen = openPrivately;
    return sqlite3_vfs_register(&privateFiles, 1) == SQLITE_OK;
  }();
  Q_UNUSED(installed);
}

}  // namespace qs
