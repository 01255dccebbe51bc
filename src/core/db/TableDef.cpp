/*
 * Answers column queries by scanning the list in table order; column() returns a pointer into that
 * list, valid while columns is unchanged.
 */
#include "db/TableDef.h"

#include <QStringList>

namespace qs {

const ColumnDef* TableDef::column(const QString& columnName) const {
  for (const ColumnDef& c : columns)
    if (c.name == columnName) return &c;
  // An exact spelling wins over an earlier column differing only in case.
  for (const ColumnDef& c : columns)
    if (c.name.compare(columnName, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QVector<ColumnDef> TableDef::columnsAt(int minor) const {
  QVector<ColumnDef> result;
  for (const ColumnDef& c : columns)
    if (c.sinceStep <= minor) result.append(c);
  return result;
}

QStringList TableDef::columnNames() const {
  QStringList names;
  for (const ColumnDef& c : columns) names << c.name;
  return names;
}

}  // namespace qs
