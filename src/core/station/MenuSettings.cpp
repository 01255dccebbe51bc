#include "station/MenuSettings.h"

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <optional>

#include "db/Engine.h"

#include "platform/RegularFile.h"

namespace qs {
namespace {

// QSettings reads a value with a comma as a list and ends one at a
// semicolon, which starts a comment for it; a web address may hold both. The
// value as written: what follows the "=" of the key's last line in its
// section, without the blanks around it and without the double quotes that
// may enclose it. None when the file's `bytes` do not have the key.
std::optional<QString> valueAsWritten(const QByteArray& bytes, const SettingKey& setting) {
  const QString section = QString::fromLatin1(setting.section);
  const QString key = QString::fromLatin1(setting.name);
  std::optional<QString> value;
  QStringView current;
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xfeff))) text.remove(0, 1);  // a byte order mark
  for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      const qsizetype end = line.indexOf(QLatin1Char(']'));
      current = end < 0 ? QStringView() : line.mid(1, end - 1).trimmed();
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (current != section || equals < 0 || line.left(equals).trimmed() != key) continue;
    QStringView written = line.mid(equals + 1).trimmed();
    if (written.size() >= 2 && written.startsWith(QLatin1Char('"')) &&
        written.endsWith(QLatin1Char('"')))
      written = written.mid(1, written.size() - 2);
    value = written.toString();
  }
  return value;
}

}  // namespace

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
  s.webAddress = valueAsWritten(contents.bytes, kWebAddress).value_or(s.webAddress);
  s.webBrowser = ini.value(kWebBrowser.path(), s.webBrowser).toString();
  return s;
}

}  // namespace qs
