#pragma once

#include <memory>

#include "db/Query.h"

namespace qs {

// The write-back statements of a live query. A parameter named after a column
// takes the row's new value; OLD_ and the column name the value it was fetched
// with.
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
  // change, in the order of the changes, in one transaction. On success the
  // cache is marked written; on failure the transaction is rolled back, the
  // cache keeps every change and the DbError is raised.
  void applyUpdates();
  // Forgets every pending change and reloads nothing: the rows are again as
  // they were fetched or last applied.
  void cancelUpdates();
  // Several changes to one row make one change (an edited row one modify
  // from its fetched values, an appended row one insert), at the place of
  // the row's first change.
  int pendingChangeCount() const;

 private:
  void rowsReplaced() override;
  void markWritten();
  int rowIndexOf(int id) const;

  UpdateSql updates_;
  // Implementation state lives in the .cpp.
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace qs
