#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "db/Connection.h"
#include "db/Record.h"
#include "db/RowValues.h"
#include "db/TableDef.h"

class QSqlQuery;
class QThread;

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
  // Gives up a fill under way and waits for its thread. Each fill's thread
  // is a child of the query until it has ended and handed everything over.
  ~Query() override;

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

  // open() without keeping the caller waiting: the statement runs on another
  // connection to the same database (Connection::openAnother), on a thread
  // of its own, and the rows come back in order, in batches taken between
  // events. The query stays closed until the first batch: then it opens
  // with those rows, the first one current (rowsReset, currentRowChanged);
  // each later batch is appended at the end (rowsAboutToBeAppended,
  // rowsAppended), so the rows already there and the cursor stay as they
  // are. fillFinished() tells the end, with fillError() set when the read
  // failed. close(), open() or another fill() give up a fill under way:
  // none of its rows come after. For a query that is only read, not a
  // cached query's edits.
  void fill();
  bool isFilling() const { return fill_ != nullptr; }
  // Why the last fill stopped short; nullopt when it read every row.
  const std::optional<DbError>& fillError() const { return fillError_; }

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
  // A fill's batch: rows `first` to `last` are about to be added at the end,
  // then they are there.
  void rowsAboutToBeAppended(int first, int last);
  void rowsAppended(int first, int last);
  // A fill has ended: every row is there, or fillError() says why not.
  void fillFinished();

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
  // Called after a fill added rows `first` to the last, as read, before
  // rowsAppended.
  virtual void rowsAdded(int first) { Q_UNUSED(first); }

 private:
  // What a fill's thread hands over; in the .cpp.
  struct Fill;
  // Runs the statement on this query's connection, takes the result's
  // columns, then hands `take` the rows in batches of up to `batch`; the
  // last call, possibly with no rows, has `last` set. Reading stops when
  // `take` returns false. Throws DbError.
  void run(const std::function<bool(QVector<Row>& rows, bool last)>& take, int batch);
  // A fill's batches taken between events, for up to kFillSliceMs at a time.
  void takeFilledRows(const std::shared_ptr<Fill>& fill);
  void stopFill();
  static constexpr int kFillBatch = 500;
  static constexpr int kFillSliceMs = 4;
  std::shared_ptr<Fill> fill_;
  std::optional<DbError> fillError_;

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
