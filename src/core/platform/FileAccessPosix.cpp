#include "platform/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace qs::FileAccess {
namespace {

// The effective user's rights (AT_EACCESS), which are the file system's
// user's on Linux: the same that an open or a rename of this process meets.
bool allowed(const QString& path, int mode) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (::stat(native.constData(), &st) != 0) return false;
  // A folder is of use only when it may also be gone through.
  if (S_ISDIR(st.st_mode)) mode |= X_OK;
  return ::faccessat(AT_FDCWD, native.constData(), mode, AT_EACCESS) == 0;
}

}  // namespace

bool mayWrite(const QString& path) { return allowed(path, W_OK); }
bool mayRead(const QString& path) { return allowed(path, R_OK); }

}  // namespace qs::FileAccess
