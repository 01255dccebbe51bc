/*
 * Sets the file's mode to exactly 0600, which the umask cannot alter.
 */
#include <sys/stat.h>

#include <QFile>

#include "platform/OwnerOnly.h"

namespace qs {

bool restrictToOwner(const QString& path) {
  return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

}  // namespace qs
