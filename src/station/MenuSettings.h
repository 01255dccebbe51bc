#pragma once

#include <QString>

namespace qs {

// The settings in Menu.ini; a missing file or key gives the default.
struct MenuSettings {
  QString engine = QStringLiteral("sqlite");       // Database/Engine
  QString dataFolder = QStringLiteral("Dados");    // Database/DataFolder
  QString odbcDriver = QStringLiteral("FreeTDS");  // Database/OdbcDriver
  QString webAddress;                              // Web/Address
  QString webBrowser;                              // Web/Browser

  static QString defaultWebAddress();
  static MenuSettings load(const QString& iniFile);
};

}  // namespace qs
