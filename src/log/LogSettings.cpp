#include "log/LogSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/Variant.h"
#include "station/StationRoot.h"

namespace qs {

LogSettings LogSettings::load(const QString& iniFile) {
  LogSettings s;
  // Anything but a regular file (a FIFO would block the read for ever)
  // counts as unreadable: the defaults.
  const QFileInfo info(iniFile);
  if (info.exists() && !info.isFile()) return s;
  const QSettings ini(iniFile, QSettings::IniFormat);
  const QString folder = ini.value("Log/Folder").toString().trimmed();
  if (!folder.isEmpty()) s.folder = folder;
  // Anything but `debug` or `off` keeps the default: a typo must neither
  // flood the disk nor leave the technician without a log.
  const QString level = ini.value("Log/Level").toString().trimmed();
  if (level.compare("debug", Qt::CaseInsensitive) == 0) s.level = Level::Debug;
  if (level.compare("off", Qt::CaseInsensitive) == 0) s.level = Level::Off;
  return s;
}

QString logFilePath(const StationRoot& root, const LogSettings& settings, const Variant& variant) {
  const QString folder = root.resolve(QDir::fromNativeSeparators(settings.folder));
  return QDir::cleanPath(QDir(folder).filePath(variant.programName + QStringLiteral(".log")));
}

}  // namespace qs
