#pragma once

#include <QString>
#include <QVector>

namespace qs {

enum class ColumnType { Integer, SmallInt, Text, DateTime, Money, Float };

// One column of a central table as the program reads and writes it.
struct ColumnDef {
  QString name;
  ColumnType type = ColumnType::Text;
  int width = 0;      // characters, for Text columns
  int sinceStep = 0;  // 0: exists at schema "01.000"; k: added by upgrade step k
};

// A table described once: every column in table order.
struct TableDef {
  QString name;
  QVector<ColumnDef> columns;

  // Case-insensitive lookup; nullptr when the table has no such column.
  const ColumnDef* column(const QString& columnName) const;
  // The columns that exist at the schema whose minor number is `minor`.
  QVector<ColumnDef> columnsAt(int minor) const;
  QStringList columnNames() const;
};

}  // namespace qs
