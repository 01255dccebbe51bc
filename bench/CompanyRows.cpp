/*
 * Makes table rows out of nothing but a column and a company number, writes them, and compares
 * what is read back. fill takes one of the two value functions, asks it for each present column of
 * each company and inserts the results in a single transaction. Since the value functions use no
 * randomness and no clock, a caller can compute a value again later and hand it to sameAsWritten
 * as the expected one. Changing a formula therefore changes the stored and the expected value
 * together.
 */
#include "CompanyRows.h"

#include <malloc.h>

#include <QDateTime>
#include <QStringList>

#include "db/Query.h"
#include "db/Statement.h"

namespace qs::CompanyRows {

namespace {

// The fallback for text columns that no name rule covers. A column with a six-letter name in
// company 1 takes index (1 + 6) % 5 = 2, Vila Nova de Famalicão.
const QStringList kPlaces{"Braga", "Guimarães", "Vila Nova de Famalicão", "Porto", "Barcelos"};

}  // namespace

// Company 7 becomes "Confecções do Ave 00007, Lda". From 100000 on the number outgrows its five
// digits and the names no longer order as the numbers do.
QString companyName(int number) {
  return QStringLiteral("Confecções do Ave %1, Lda").arg(number, 5, 10, QLatin1Char('0'));
}

// The type decides first, then a width of 1, and only then the column's name.
QVariant empresasValue(const ColumnDef& column, int n) {
  const QString& name = column.name;
  switch (column.type) {
    case ColumnType::Integer:
      return name == QLatin1String("EMPNRO") ? n : 1000 + n;
    case ColumnType::SmallInt:
      return n % 120;
    case ColumnType::Money:
      return 25000.0 + n * 12.5;
    case ColumnType::Float:
      // Quarters, like the 12.5 steps of Money, are exact in binary, so the equality test in
      // sameAsWritten can hold for them: company 7 gives 1.75.
      return double(n % 100) / 4;
    case ColumnType::DateTime:
      if (n % 5 == 0) return QVariant();  // never paid yet
      // Days stop at 28, so the date exists in every month. Company 13 gives 14 February 2026,
      // 18:13.
      return QDateTime(QDate(2026, 1 + n % 12, 1 + n % 28), QTime(18, n % 60));
    case ColumnType::Text:
      break;
  }
  // Two companies in three get S: for a four-letter name, company 1 gives 5 % 3 = 2, so S, and
  // company 2 gives 6 % 3 = 0, so N.
  if (column.width == 1) return (n + name.size()) % 3 ? QStringLiteral("S") : QStringLiteral("N");
  QString text;
  // Longer prefixes have to be tested before shorter ones: BDSIGLA and BDDESIGN columns would
  // otherwise be caught by the plain BD rule.
  if (name == QLatin1String("NOME"))
    text = companyName(n);
  else if (name == QLatin1String("MORADA1"))
    text = QStringLiteral("Rua da Fábrica, %1").arg(n);
  else if (name == QLatin1String("MORADA2"))
    text = n % 2 ? QStringLiteral("Apartado 12") : "";
  else if (name == QLatin1String("CODPOSTAL"))
    text = QStringLiteral("4700-%1").arg(n % 1000, 3, 10, QLatin1Char('0'));
  else if (name == QLatin1String("NIF"))
    text = QStringLiteral("5%1").arg(n, 8, 10, QLatin1Char('0'));
  else if (name.startsWith(QLatin1String("TEL"))) {
    // A NULL that still has the string type, unlike the empty but non-null text of MORADA2; fill
    // turns it into an untyped one before binding.
    if (name == QLatin1String("TELFAX") && n % 3 == 0)
      return QVariant(QMetaType(QMetaType::QString));
    text = QStringLiteral("253 %1").arg(n, 6, 10, QLatin1Char('0'));
  } else if (name == QLatin1String("EMAIL"))
    text = QStringLiteral("geral@ave%1.pt").arg(n);
  else if (name == QLatin1String("WEBSITE"))
    text = QStringLiteral("www.ave%1.pt").arg(n);
  else if (name.startsWith(QLatin1String("MTBD")) || name == QLatin1String("SERVERNAME"))
    text = QStringLiteral("SRVDADOS");
  else if (name.startsWith(QLatin1String("BDSIGLA")))
    text = name.mid(7, 1) + QString::number(n % 100);
  else if (name.startsWith(QLatin1String("BDDESIGN")))
    text = QStringLiteral("Base de ") + name.mid(8).toLower();
  else if (name.startsWith(QLatin1String("BD")))
    text = name.mid(2) + QString::number(n);
  else if (name.startsWith(QLatin1String("PATH")))
    text = QStringLiteral("Dados/Empresa%1/%2").arg(n).arg(name.mid(4).toLower());
  else
    text = kPlaces.at((n + name.size()) % kPlaces.size());
  // Cut here rather than in fill, so that the expected value is as short as the stored one.
  return text.left(column.width);
}

QVariant utilemprValue(const ColumnDef& column, int n) {
  const QString& name = column.name;
  if (name == QLatin1String("EMPNOME")) return companyName(n);
  if (name == QLatin1String("EMPRESA")) return n;
  if (name == QLatin1String("UTIL")) return user();
  // The cast keeps the result an int. On a 64-bit build name.size() would widen it to a 64-bit
  // value, which sameAsWritten does not treat as an Int. The results are 8, 96, 184, 272 or 360.
  if (column.type == ColumnType::Integer) return 8 + 88 * ((n + int(name.size())) % 5);
  if (name.startsWith(QLatin1String("HINT")))
    return (QStringLiteral("Abrir ") + name.mid(4).toLower()).left(column.width);
  if (name.startsWith(QLatin1String("PATH"))) return QStringLiteral("Copias/empresa%1.sql").arg(n);
  // The reverse of the flags in empresasValue: here one in three is S.
  if (column.width == 1) return (n + name.size()) % 3 ? QStringLiteral("N") : QStringLiteral("S");
  return QStringLiteral("Texto %1").arg(n).left(column.width);
}

QVector<ColumnDef> presentColumns(Connection& c, const TableDef& table) {
  // The condition is never true, so the query brings back column names and no rows.
  Query probe(c, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table.name));
  probe.open();
  QVector<ColumnDef> columns;
  for (const ColumnDef& column : table.columns)
    if (probe.columnIndex(column.name) >= 0) columns << column;
  return columns;
}

void fill(Connection& c, const TableDef& table, ValueOf valueOf, int first, int count) {
  const QVector<ColumnDef> columns = presentColumns(c, table);
  QStringList names;
  for (const ColumnDef& column : columns) names << column.name;
  Transaction transaction(c);
  // Prepared once and run for each row. Names and values both follow the order of columns, which
  // is what lets bindAt go by position.
  Statement insert(c.database(), QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                                     .arg(table.name, names.join(", "), names.join(", :")));
  for (int n = first; n < first + count; ++n) {
    for (int k = 0; k < columns.size(); ++k) {
      const QVariant v = valueOf(columns.at(k), n);
      // A null QString would bind as ''; a NULL must stay NULL.
      insert.bindAt(k, v.isNull() && v.metaType().id() == QMetaType::QString ? QVariant() : v);
    }
    insert.exec();
  }
  transaction.commit();
}

// Strict about type: an Int 5 read back as a Double 5.0 is a difference. Anything written that is
// not an Int, a Double or a QDateTime is expected back as a string.
bool sameAsWritten(const QVariant& read, const QVariant& written) {
  if (written.isNull()) return read.isNull();
  switch (written.metaType().id()) {
    case QMetaType::Int:
      return read.metaType().id() == QMetaType::Int && read.toInt() == written.toInt();
    case QMetaType::Double:
      return read.metaType().id() == QMetaType::Double && read.toDouble() == written.toDouble();
    case QMetaType::QDateTime:
      return read.metaType().id() == QMetaType::QDateTime &&
             read.toDateTime() == written.toDateTime();
    default:
      return read.metaType().id() == QMetaType::QString && read.toString() == written.toString();
  }
}

qint64 heapInUse() {
  malloc_trim(0);
  // mallinfo2 has size_t fields, where those of the older mallinfo are int and wrap on large
  // heaps.
  const struct mallinfo2 info = mallinfo2();
  return qint64(info.uordblks) + qint64(info.hblkhd);
}

}  // namespace qs::CompanyRows
