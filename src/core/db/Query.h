#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "db/Connection.h"
#include "db/Record.h"
#include "db/RowValues.h"
#include "db/TableDef.h"

class QSqlQuery;

namespace qs {

// A query with named parameters whose rows are fetched into memory when it is
// opened. A cursor is a row index; -1 means no current row (closed or empty).
// Columns are found by name, case-insensitively. A NULL reads as empty text,
// 0 or an invalid date through the typed readers.
class Query : public QObject {
  Q_OBJECT

 public:
  // `table`, when given, describes the columns (widths for cutting texts).
  Query(Connection& connection, QString sql, const TableDef* table = nullptr,
        QObject* parent = nullptr);

  Connection& connection() const { return connection_; }
  const TableDef* table() const { return table_; }
  QString sql() const { return sql_; }
  void setParam(const QString& name, const QVariant& value);
  QVariant param(const QString& name) const;
  // Columns the result must hold. Opening fails when one is missing, with the
  // database's own error naming it, so a table short of a column stops the
  // query at once rather than the first read of that column much later.
  void requireColumns(QStringList columns) { required_ = std::move(columns); }

  // Runs the statement and fetches every row; the first row becomes current.
  // Throws DbError. Opening an open query closes it first.
  void open();
  void close();
  bool isOpen() const { return open_; }

  int rowCount() const { return int(rows_.size()); }
  int currentRow() const { return current_; }
  // Moves the cursor; out of range is clamped (-1 when there are no rows).
  void setCurrentRow(int row);
  void first() { setCurrentRow(0); }
  bool next();  // false (and no move) at the last row
  bool hasCurrentRow() const { return current_ >= 0; }

  QStringList columnNames() const { return columns_; }
  int columnIndex(const QString& name) const;  // -1 when absent

  // Values of the current row. An unknown column throws DbError; without a
  // current row the value is NULL.
  QVariant value(const QString& column) const;
  QVariant value(int row, const QString& column) const;
  QString text(const QString& column) const;
  int integer(const QString& column) const;
  QDateTime dateTime(const QString& column) const;
  // Row `row`'s values under the result's column names, to be handed on;
  // out of range, every value NULL.
  Record record(int row) const;
  Record currentRecord() const { return record(current_); }

  // Makes current the first row whose key columns equal the values, compared
  // exactly in C++ (texts case-sensitively). Returns false and keeps the
  // cursor when no row matches.
  bool locate(const QStringList& keyColumns, const QVariantList& values);

 signals:
  void currentRowChanged(int row);
  // The rows were replaced: the query was opened or closed.
  void rowsReset();

 protected:
  // The column names are held once, in columns_; a row holds only its
  // values, in column order, packed (fetched shares them until an edit).
  struct Row {
    RowValues values;
    RowValues fetched;  // as read from the database (or last written)
    int id = 0;         // stable while the rows are in memory
  };
  QVector<Row> rows_;
  QStringList columns_;
  int current_ = -1;
  bool open_ = false;

  int requireColumn(const QString& name) const;
  // `value` as the result column at `index` holds it: a text longer than the
  // column the table describes is cut to its width (a cached query's fields).
  QVariant fitToColumn(int index, const QVariant& value) const;
  // The same for the column `def` describes; nullptr: as it is.
  static QVariant fitTo(const ColumnDef* def, const QVariant& value);
  void moveTo(int row);
  int nextRowId() { return ++lastRowId_; }
  // Called after open() or close() replaced the rows, before rowsReset.
  virtual void rowsReplaced() {}

 private:
  QVector<std::optional<ColumnType>> types_;
  QHash<QString, int> indexOf_;     // each name as the result spells it: its first column
  QVector<const ColumnDef*> defs_;  // per result column; nullptr where not described
  int lastRowId_ = 0;

  // Throws DbError when the result lacks a required column.
  void checkRequiredColumns(QSqlQuery& result) const;

  Connection& connection_;
  QString sql_;
  const TableDef* table_;
  Params params_;
  QStringList required_;
};

}  // namespace qs
