#include "station/LogSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "station/StationRoot.h"

namespace qs {

LogSettings::Level LogSettings::levelNamed(const QString& text) {
  const QString level = text.trimmed();
  if (level.compare("debug", Qt::CaseInsensitive) == 0) return Level::Debug;
  if (level.compare("off", Qt::CaseInsensitive) == 0) return Level::Off;
  return Level::Info;
}

LogSettings LogSettings::load(const QString& iniFile) {
  LogSettings s;
  // Anything but a regular file (a FIFO would block the read for ever)
  // counts as unreadable: the defaults.
  const QFileInfo info(iniFile);
  if (info.exists() && !info.isFile()) return s;
  const QSettings ini(iniFile, QSettings::IniFormat);
  const QString folder = ini.value(settingkeys::kLogFolder.path()).toString().trimmed();
  if (!folder.isEmpty()) s.folder = folder;
  // Anything but `debug` or `off` gives `info`: a typo must neither flood
  // the disk nor leave the technician without a log.
  s.level = levelNamed(ini.value(settingkeys::kLogLevel.path()).toString());
  return s;
}

QString logFilePath(const StationRoot& root, const LogSettings& settings,
                    const QString& programName) {
  const QString folder = root.resolve(QDir::fromNativeSeparators(settings.folder));
  return QDir::cleanPath(QDir(folder).filePath(programName + QStringLiteral(".log")));
}

}  // namespace qs
