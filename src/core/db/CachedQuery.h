#pragma once

#include <functional>
#include <memory>

#include "db/Query.h"

namespace qs {

// The write-back statements of a live query. A parameter named after a column
// takes the row's new value; OLD_ and the column name the value it was fetched
// with. A modify of the shape "update T set A = :A, B = :B where ..." runs
// with only the SET items of the columns the row's change changed.
struct UpdateSql {
  QString insertSql;
  QString modifySql;
  QString deleteSql;
};

// A query whose inserts, edits and deletes are collected in memory and then
// applied in one transaction.
class CachedQuery : public Query {
  Q_OBJECT

 public:
  CachedQuery(Connection& connection, QString sql, const TableDef& table, UpdateSql updates,
              QObject* parent = nullptr);

  const UpdateSql& updateSql() const { return updates_; }

  // Starts a new row at the end, which becomes current; every field NULL.
  void append();
  // Starts editing the current row; throws DbError without one.
  void edit();
  // Sets a field of the row being edited (append or edit); a text longer than
  // its column is cut to the column's width.
  void setField(const QString& column, const QVariant& value);
  // Puts the row being edited into the cache.
  void post();
  // Drops the row being edited.
  void cancel();
  // Marks the current row deleted and removes it from the rows (a row
  // appended and not yet applied just goes). Throws DbError without one.
  void deleteCurrent();

  bool isEditing() const;
  bool hasPendingChanges() const;

  // Posts a row still being edited, then runs the matching statement of every
  // change, in the order of the changes, in one transaction. A modified row
  // writes only the columns this program changed in it, so that what other
  // programs wrote meanwhile to its other columns stays. On success the
  // cache is marked written; on failure the transaction is rolled back, the
  // cache keeps every change and the DbError is raised.
  void applyUpdates();
  // applyUpdates() taking turns with every other apply (on any connection,
  // in any program) that names the same `lock`: its transaction first takes
  // the engine's lock of that name, held until it ends, then runs `prelude`,
  // which sees what the one before committed. A prelude that returns false
  // ends the transaction with nothing written, and the cache's changes are
  // dropped as by cancelUpdates().
  void applyUpdatesInTurn(const QString& lock, const std::function<bool()>& prelude);

  // Writes `value` into `column` of the current row at once, in its own
  // transaction, only while that column is still empty (NULL or '') in the
  // database, through the modify statement cut to that column. Then reads
  // the column back: the row holds what is stored, this program's value or
  // the one another program stored first. Returns whether this program's
  // value was written. Throws DbError, also when the row is gone.
  bool fillIfEmpty(const QString& column, const QVariant& value);
  // What a fill came to: whether this program's value was written, and what
  // the column holds now.
  struct Fill {
    bool written = false;
    QVariant stored;
  };
  // fillIfEmpty() for a row handed on as a record: `fetched` is the row as
  // it was read, whose values bind the modify statement's :OLD_ parameters,
  // `updates` and `table` those of the query that read it.
  static Fill fillIfEmpty(Connection& connection, const UpdateSql& updates, const TableDef* table,
                          const Record& fetched, const QString& column, const QVariant& value);
  // Reads the current row again as the database holds it now, found by the
  // modify statement's condition with the values the row was fetched with,
  // so that what other programs wrote to it since is seen. Only for a row
  // without a pending change of this program. Returns false, and leaves the
  // row as it was, when the table no longer holds it. Throws DbError.
  bool refreshCurrent();
  // Forgets every pending change and reloads nothing: the rows are again as
  // they were fetched or last applied.
  void cancelUpdates();
  // Several changes to one row make one change (an edited row one modify
  // from its fetched values, an appended row one insert), at the place of
  // the row's first change.
  int pendingChangeCount() const;

 private:
  void rowsReplaced() override;
  void rowsAdded(int first) override;
  void markWritten();
  void runChanges();
  int rowIndexOf(int id) const;
  // Binds each :OLD_ parameter of `read` to its column's value in `fetched`.
  static void bindOldValues(Query& read, const Record& fetched);
  // The value of `fetched` that the :OLD_ parameter `parameter` names.
  static QVariant oldValue(const Record& fetched, const QString& parameter);

  UpdateSql updates_;
  // Implementation state lives in the .cpp.
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qs
