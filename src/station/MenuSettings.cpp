#include "station/MenuSettings.h"

#include <QFileInfo>
#include <QSettings>

namespace qs {

QString MenuSettings::defaultWebAddress() { return QStringLiteral("https://www.quilletsoft.pt/"); }

MenuSettings MenuSettings::load(const QString& iniFile) {
  MenuSettings s;
  s.webAddress = defaultWebAddress();
  // Anything but a regular file (a FIFO would block the read for ever)
  // counts as unreadable: the defaults.
  const QFileInfo info(iniFile);
  if (info.exists() && !info.isFile()) return s;
  QSettings ini(iniFile, QSettings::IniFormat);
  s.engine = ini.value("Database/Engine", s.engine).toString();
  s.dataFolder = ini.value("Database/DataFolder", s.dataFolder).toString();
  s.odbcDriver = ini.value("Database/OdbcDriver", s.odbcDriver).toString();
  // Zero would mean waiting for ever; a value that is no whole number of
  // seconds of at least 1 gives the default.
  bool ok = false;
  const int lockTimeout = ini.value("Database/LockTimeout").toString().trimmed().toInt(&ok);
  if (ok && lockTimeout >= 1) s.lockTimeoutSeconds = lockTimeout;
  s.webAddress = ini.value("Web/Address", s.webAddress).toString();
  s.webBrowser = ini.value("Web/Browser", s.webBrowser).toString();
  return s;
}

}  // namespace qs
