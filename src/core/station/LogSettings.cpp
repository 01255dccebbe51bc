#include "station/LogSettings.h"

#include <QDir>

#include "platform/RegularFile.h"
#include "station/SettingValue.h"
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
  // counts as unreadable: the defaults. The folder is read as written, so
  // that a Windows path keeps its backslashes.
  const RegularFile::Contents contents = RegularFile::read(iniFile);
  if (contents.status != RegularFile::Status::Read) return s;
  const QString folder =
      SettingValue::asWritten(contents.bytes, settingkeys::kLogFolder).value_or(QString());
  if (!folder.isEmpty()) s.folder = folder;
  // Anything but `debug` or `off` gives `info`: a typo must neither flood
  // the disk nor leave the technician without a log.
  s.level = levelNamed(
      SettingValue::asWritten(contents.bytes, settingkeys::kLogLevel).value_or(QString()));
  return s;
}

QString logFilePath(const StationRoot& root, const LogSettings& settings,
                    const QString& programName) {
  const QString folder = root.resolve(QDir::fromNativeSeparators(settings.folder));
  return QDir::cleanPath(QDir(folder).filePath(programName + QStringLiteral(".log")));
}

}  // namespace qs
