#pragma once

#include <QString>

#include "log/LogLevel.h"
#include "station/SettingsKeys.h"

namespace qs {

class StationRoot;

// Where the diagnostic log goes and how much it says, from Menu.ini; a
// missing file or key gives the default.
struct LogSettings {
  // Off: no log at all (Log/Level=off), for a measurement without it.
  using Level = LogLevel;

  // Relative is below the root.
  QString folder = settingkeys::kLogFolder.fallbackText();
  // `info`, `debug` or `off`; anything else is `info`.
  Level level = levelNamed(settingkeys::kLogLevel.fallbackText());

  static Level levelNamed(const QString& text);

  static LogSettings load(const QString& iniFile);
};

// The log file of the program named `programName` on the station `root`:
// <folder>/<program name>.log, the folder resolved against the root.
QString logFilePath(const StationRoot& root, const LogSettings& settings,
                    const QString& programName);

}  // namespace qs
