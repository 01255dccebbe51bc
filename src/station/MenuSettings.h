#pragma once

#include <QString>

namespace qs {

// The settings in Menu.ini; a missing file or key gives the default.
struct MenuSettings {
  QString engine = QStringLiteral("sqlite");       // Database/Engine
  QString dataFolder = QStringLiteral("Dados");    // Database/DataFolder
  QString odbcDriver = QStringLiteral("FreeTDS");  // Database/OdbcDriver
  // Database/LockTimeout: how many seconds a statement waits for a table or
  // row that another program holds before it gives up (1 or more).
  int lockTimeoutSeconds = 5;
  QString webAddress;  // Web/Address
  QString webBrowser;  // Web/Browser
  // Why Menu.ini is there but could not be read (not a regular file, no
  // permission), naming the file; every value is then its default. Empty
  // when the file was read or is absent.
  QString problem;

  static QString defaultWebAddress();
  static MenuSettings load(const QString& iniFile);
};

}  // namespace qs
