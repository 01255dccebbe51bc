#include "station/MenuSettings.h"

#include <QDir>
#include <QSettings>

#include "platform/RegularFile.h"

namespace qs {

QString MenuSettings::defaultWebAddress() { return QStringLiteral("https://www.quilletsoft.pt/"); }

MenuSettings MenuSettings::load(const QString& iniFile) {
  MenuSettings s;
  s.webAddress = defaultWebAddress();
  // Looked at without blocking first: a FIFO would hold QSettings for ever,
  // and QSettings takes a file it cannot read for an empty one, which would
  // put the defaults silently in place of the station's engine.
  const RegularFile::Contents contents = RegularFile::read(iniFile);
  if (contents.status == RegularFile::Status::Failed) {
    s.problem = QStringLiteral("Não foi possível ler o ficheiro de configuração %1: %2")
                    .arg(QDir::toNativeSeparators(iniFile), contents.error);
    return s;
  }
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
