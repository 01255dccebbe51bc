#pragma once

#include <QString>

#include "platform/PlatformDefaults.h"

namespace qs {

// A key of Menu.ini: its section, its name and what a missing key gives.
struct SettingKey {
  const char* section;
  const char* name;
  const char* fallback;

  // "Section/Name", as QSettings names it.
  QString path() const {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(name);
  }
  QString fallbackText() const { return QString::fromLatin1(fallback); }
};

// Every key the program reads from Menu.ini.
namespace settingkeys {
inline constexpr SettingKey kEngine{"Database", "Engine", "sqlite"};
inline constexpr SettingKey kDataFolder{"Database", "DataFolder", "Dados"};
inline constexpr SettingKey kOdbcDriver{"Database", "OdbcDriver", platformdefaults::kOdbcDriver};
inline constexpr SettingKey kLockTimeout{"Database", "LockTimeout", "5"};
inline constexpr SettingKey kWebAddress{"Web", "Address", "https://www.quilletsoft.pt/"};
inline constexpr SettingKey kWebBrowser{"Web", "Browser", ""};
inline constexpr SettingKey kLogFolder{"Log", "Folder", "Registos"};
inline constexpr SettingKey kLogLevel{"Log", "Level", "info"};
}  // namespace settingkeys

}  // namespace qs
