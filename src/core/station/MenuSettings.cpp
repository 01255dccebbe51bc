#include "station/MenuSettings.h"

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <optional>

#include "db/Engine.h"
#include "platform/RegularFile.h"
#include "station/SettingValue.h"

namespace qs {

QString MenuSettings::defaultWebAddress() { return settingkeys::kWebAddress.fallbackText(); }

MenuSettings MenuSettings::load(const QString& iniFile) {
  using namespace settingkeys;
  MenuSettings s;
  // Looked at without blocking first: a FIFO would hold QSettings for ever,
  // and QSettings takes a file it cannot read for an empty one, which would
  // put the defaults silently in place of the station's engine.
  // The bytes read here are also where Web/Address is read as written.
  const RegularFile::Contents contents = RegularFile::read(iniFile);
  if (contents.status == RegularFile::Status::Failed) {
    s.problem = QStringLiteral("Não foi possível ler o ficheiro de configuração %1: %2")
                    .arg(QDir::toNativeSeparators(iniFile), contents.error);
    return s;
  }
  QSettings ini(iniFile, QSettings::IniFormat);
  s.engineNamed = ini.contains(kEngine.path());
  s.engine = ini.value(kEngine.path(), s.engine).toString();
  s.dataFolder = ini.value(kDataFolder.path(), s.dataFolder).toString();
  s.odbcDriver = ini.value(kOdbcDriver.path(), s.odbcDriver).toString();
  // Zero would mean waiting for ever; a value that is no whole number of
  // seconds of at least 1 gives the default. One longer than the engines
  // can count (in milliseconds, in an int) is as long as they can.
  const QString lockTimeout = ini.value(kLockTimeout.path()).toString().trimmed();
  const QStringView number =
      QStringView(lockTimeout).mid(lockTimeout.startsWith(QLatin1Char('+')) ? 1 : 0);
  const bool digits = !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
  bool fits = false;
  const qint64 seconds = lockTimeout.toLongLong(&fits);
  if (digits && (!fits || seconds >= 1))
    s.lockTimeoutSeconds =
        int(fits ? qMin<qint64>(seconds, ConnectionParams::kMaxLockTimeoutSeconds)
                 : ConnectionParams::kMaxLockTimeoutSeconds);
  s.webAddress = SettingValue::asWritten(contents.bytes, kWebAddress).value_or(s.webAddress);
  s.webBrowser = ini.value(kWebBrowser.path(), s.webBrowser).toString();
  return s;
}

}  // namespace qs
