/*
 * Scans the text of Menu.ini line by line, carrying the current section along, and picks one key's
 * raw value.
 */
#include "station/SettingValue.h"

#include <QList>
#include <QStringView>

namespace qs {

std::optional<QString> SettingValue::asWritten(const QByteArray& bytes, const SettingKey& setting) {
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
      // A header without its "]" leaves no section, so the keys below it are passed over until the
      // next header.
      current = end < 0 ? QStringView() : line.mid(1, end - 1).trimmed();
      continue;
    }
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Names compare exactly, letter case included.
    if (current != section || equals < 0 || line.left(equals).trimmed() != key) continue;
    QStringView written = line.mid(equals + 1).trimmed();
    if (written.size() >= 2 && written.startsWith(QLatin1Char('"')) &&
        written.endsWith(QLatin1Char('"')))
      written = written.mid(1, written.size() - 2);
    // No early return: a later line for the same key replaces this one.
    value = written.toString();
  }
  return value;
}

}  // namespace qs
