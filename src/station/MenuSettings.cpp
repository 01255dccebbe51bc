#include "station/MenuSettings.h"

#include <QSettings>

namespace qs {

QString MenuSettings::defaultWebAddress() { return QStringLiteral("https://www.quilletsoft.pt/"); }

MenuSettings MenuSettings::load(const QString& iniFile) {
  MenuSettings s;
  s.webAddress = defaultWebAddress();
  QSettings ini(iniFile, QSettings::IniFormat);
  s.engine = ini.value("Database/Engine", s.engine).toString();
  s.dataFolder = ini.value("Database/DataFolder", s.dataFolder).toString();
  s.odbcDriver = ini.value("Database/OdbcDriver", s.odbcDriver).toString();
  s.webAddress = ini.value("Web/Address", s.webAddress).toString();
  s.webBrowser = ini.value("Web/Browser", s.webBrowser).toString();
  return s;
}

}  // namespace qs
