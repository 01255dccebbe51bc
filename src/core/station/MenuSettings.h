#pragma once

#include <QString>

#include "station/SettingsKeys.h"

namespace qs {

// The settings in Menu.ini; a missing file or key gives the default.
struct MenuSettings {
  QString engine = settingkeys::kEngine.fallbackText();
  // Whether Menu.ini names the engine; without it the default, sqlite.
  bool engineNamed = false;
  QString dataFolder = settingkeys::kDataFolder.fallbackText();
  QString odbcDriver = settingkeys::kOdbcDriver.fallbackText();
  // How many seconds a statement waits for a table or row that another
  // program holds before it gives up: 1 or more, at most
  // ConnectionParams::kMaxLockTimeoutSeconds.
  int lockTimeoutSeconds = settingkeys::kLockTimeout.fallbackText().toInt();
  QString webAddress = defaultWebAddress();
  QString webBrowser = settingkeys::kWebBrowser.fallbackText();
  // Why Menu.ini is there but could not be read (not a regular file, no
  // permission), naming the file; every value is then its default. Empty
  // when the file was read or is absent.
  QString problem;

  static QString defaultWebAddress();
  static MenuSettings load(const QString& iniFile);
};

}  // namespace qs
