/*
 * Finds a row's values by scanning its column names on every call; a name that is missing becomes
 * a thrown DbError before values_ is indexed.
 */
#include "db/Record.h"

#include "db/DbError.h"

namespace qs {

Record::Record(QStringList columns, QVector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values)) {
  // Gives each column exactly one value, so an index found in columns_ is valid in values_: three
  // columns with two values gain a NULL, with four lose the last.
  values_.resize(columns_.size());
}

int Record::indexIn(const QStringList& columns, const QString& column) {
  for (int i = 0; i < columns.size(); ++i)
    if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

DbError Record::missingColumn(const QString& column) {
  return DbError(DbError::Kind::Data, QStringLiteral("Campo não encontrado: %1").arg(column));
}

int Record::requireIndex(const QString& column) const {
  const int index = indexOf(column);
  if (index < 0) throw missingColumn(column);
  return index;
}

QVariant Record::value(const QString& column) const { return values_.at(requireIndex(column)); }

void Record::setValue(const QString& column, const QVariant& value) {
  // Writing detaches shared data, so copies of this record keep their old value.
  values_[requireIndex(column)] = value;
}

QString Record::textOf(const QVariant& value) {
  return value.isNull() ? QString(QLatin1String("")) : value.toString();
}

// Text that is no number also gives 0.
int Record::integerOf(const QVariant& value) { return value.isNull() ? 0 : value.toInt(); }

}  // namespace qs
