#include "schema/SchemaVersion.h"

#include "platform/Error.h"
#include "schema/SchemaModule.h"

namespace qs {

QString SchemaVersion::forMinor(int minor) {
  return QStringLiteral("01.%1").arg(minor, 3, 10, QLatin1Char('0'));
}

int SchemaVersion::minorNumber(const QString& version) {
  int minor = 0;
  for (int i = 3; i < 6; ++i) {
    // Only ASCII digits count: QChar::isDigit would take other scripts' digits.
    const QChar c = i < version.size() ? version.at(i) : QChar();
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      throw Error(
          Error::Category::Schema,
          QStringLiteral("\"%1\" não é uma versão válida da base de dados: os caracteres 4 a 6 "
                         "têm de ser algarismos.")
              .arg(version));
    minor = minor * 10 + (c.unicode() - '0');
  }
  return minor;
}

// Plain character-code order, a prefix before any longer text: exactly
// QString's default comparison.
bool versionIsGreater(const QString& left, const QString& right) {
  return QString::compare(left, right, Qt::CaseSensitive) > 0;
}

}  // namespace qs
