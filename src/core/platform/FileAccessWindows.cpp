#include "platform/FileAccess.h"

#include <QFileInfo>

// Qt reads a file's access list for its permissions only while this is above
// zero (Qt 6.4; later releases name it qEnableNtfsPermissionChecks()).
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;

namespace qs::FileAccess {
namespace {

struct AccessListLookup {
  AccessListLookup() { ++qt_ntfs_permission_lookup; }
  ~AccessListLookup() { --qt_ntfs_permission_lookup; }
  AccessListLookup(const AccessListLookup&) = delete;
  AccessListLookup& operator=(const AccessListLookup&) = delete;
};

}  // namespace

bool mayWrite(const QString& path) {
  const AccessListLookup lookup;
  const QFileInfo info(path);
  return info.exists() && info.isWritable();
}

bool mayRead(const QString& path) {
  const AccessListLookup lookup;
  const QFileInfo info(path);
  return info.exists() && info.isReadable();
}

}  // namespace qs::FileAccess
