#pragma once

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace qs {

class DbError;

// One row's values apart from the query that read it: what a step of the
// program hands to the next, as it was read then. Columns are found by name,
// case-insensitively, as a query finds them; a NULL reads as empty text or 0
// through the typed readers, as a query's do.
class Record {
 public:
  Record() = default;
  // `values` in the order of `columns`; a value missing at the end is NULL.
  Record(QStringList columns, QVector<QVariant> values);

  // True for a record of no columns (no row was read).
  bool isEmpty() const { return columns_.isEmpty(); }
  const QStringList& columnNames() const { return columns_; }
  bool contains(const QString& column) const { return indexOf(column) >= 0; }

  // An unknown column throws DbError.
  QVariant value(const QString& column) const;
  QString text(const QString& column) const { return textOf(value(column)); }
  int integer(const QString& column) const { return integerOf(value(column)); }
  void setValue(const QString& column, const QVariant& value);

  // How the typed readers read a value, a query's and a record's alike.
  static QString textOf(const QVariant& value);
  static int integerOf(const QVariant& value);
  // The first of `columns` named `column` whatever the letter case; -1 when
  // none is.
  static int indexIn(const QStringList& columns, const QString& column);
  // The error of a read of a column the row does not have.
  static DbError missingColumn(const QString& column);

  bool operator==(const Record& other) const = default;

 private:
  int indexOf(const QString& column) const { return indexIn(columns_, column); }
  int requireIndex(const QString& column) const;

  QStringList columns_;
  QVector<QVariant> values_;
};

}  // namespace qs
