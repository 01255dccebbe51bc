/*
 * Lets the rows of a result be added, edited and deleted in memory, then writes the changes to the
 * database in one transaction. append() or edit() opens an edit on one row, setField() fills it,
 * and post() records it as a change or cancel() undoes it. deleteCurrent() records its change
 * straight away. applyUpdates() runs the recorded changes through the three update statements,
 * while cancelUpdates() goes back to the baseline rows.
 */
#include "db/CachedQuery.h"

#include <QHash>
#include <optional>

#include "db/DbError.h"
#include "db/Statement.h"

namespace qs {

struct CachedQuery::State {
  enum class Kind { Insert, Modify, Delete };
  struct Change {
    Kind kind;
    int rowId;
    QVector<QVariant> oldValues;  // as fetched; empty for an insert
    QVector<QVariant> newValues;
  };

  // Holds at most one entry per row, because post() and deleteCurrent() look the row up with
  // changeOf() first. applyUpdates() runs the entries in this order.
  QVector<Change> changes;
  QHash<int, int> changeOfRow;  // row id -> index in changes
  QVector<Row> baseline;        // the rows as fetched or last applied

  bool editing = false;
  bool appending = false;
  int editRowId = 0;
  int editRowHint = -1;  // where the row being edited was last found
  QVector<QVariant> beforeEdit;

  int changeOf(int rowId) const { return changeOfRow.value(rowId, -1); }
  void addChange(Change change) {
    changeOfRow.insert(change.rowId, int(changes.size()));
    changes.append(std::move(change));
  }
  // Entries behind the removed one move down, so the map is rebuilt: of three changes, removing
  // index 1 makes the old index 2 the new 1.
  void removeChange(int index) {
    changes.remove(index);
    changeOfRow.clear();
    for (int i = 0; i < changes.size(); ++i) changeOfRow.insert(changes.at(i).rowId, i);
  }
  void clearChanges() {
    changes.clear();
    changeOfRow.clear();
  }
};

namespace {

// Where each parameter of a statement takes its value from.
struct Binding {
  int parameter;
  int column;
  bool old;
};

DbError dataError(const QString& text) { return DbError(DbError::Category::Data, text); }

}  // namespace

CachedQuery::CachedQuery(Connection& connection, QString sql, const TableDef& table,
                         UpdateSql updates, QObject* parent)
    : Query(connection, std::move(sql), &table, parent),
      updates_(std::move(updates)),
      state_(std::make_shared<State>()) {}

// The reset clears the baseline too, so it must come before the new one is taken. Pending changes
// and an open edit go with it, as they belong to the previous rows.
void CachedQuery::rowsReplaced() {
  *state_ = State();
  state_->baseline = rows_;
}

void CachedQuery::append() {
  if (!open_) throw dataError(QStringLiteral("A consulta não está aberta."));
  if (state_->editing) post();
  Row row;
  row.values = QVector<QVariant>(columns_.size());
  row.id = nextRowId();
  rows_.append(row);
  state_->editing = true;
  state_->appending = true;
  state_->editRowId = row.id;
  state_->editRowHint = int(rows_.size()) - 1;
  moveTo(int(rows_.size()) - 1);
}

void CachedQuery::edit() {
  if (state_->editing) return;
  if (current_ < 0) throw dataError(QStringLiteral("Não há registo corrente para editar."));
  state_->editing = true;
  state_->appending = false;
  state_->editRowId = rows_.at(current_).id;
  state_->beforeEdit = rows_.at(current_).values;
}

void CachedQuery::setField(const QString& column, const QVariant& value) {
  if (!state_->editing)
    throw dataError(QStringLiteral("O registo não está em edição: %1").arg(column));
  const int index = requireColumn(column);
  const int row = rowIndexOf(state_->editRowId);
  rows_[row].values[index] = fitToColumn(index, value);
}

void CachedQuery::post() {
  if (!state_->editing) return;
  const Row& row = rows_.at(rowIndexOf(state_->editRowId));
  const int existing = state_->changeOf(row.id);
  if (existing >= 0) {
    // Only the new values are replaced: an added row edited again stays an Insert, and a row
    // modified twice keeps the values first fetched for its OLD_ parameters.
    state_->changes[existing].newValues = row.values;
  } else if (state_->appending) {
    state_->addChange({State::Kind::Insert, row.id, {}, row.values});
  } else if (row.values != row.fetched) {
    state_->addChange({State::Kind::Modify, row.id, row.fetched, row.values});
  }
  state_->editing = false;
}

void CachedQuery::cancel() {
  if (!state_->editing) return;
  const int row = rowIndexOf(state_->editRowId);
  state_->editing = false;
  if (state_->appending) {
    rows_.remove(row);
    if (current_ >= rows_.size()) {
      current_ = int(rows_.size()) - 1;
      emit currentRowChanged(current_);
    }
  } else {
    rows_[row].values = state_->beforeEdit;
  }
}

void CachedQuery::deleteCurrent() {
  if (current_ < 0) throw dataError(QStringLiteral("Não há registo corrente para apagar."));
  if (state_->editing) {
    // Worked out before cancel(), which ends the edit and removes the appended row, so that
    // neither could be told afterwards.
    const bool dropsTheNewRow = state_->appending && rows_.at(current_).id == state_->editRowId;
    cancel();
    if (dropsTheNewRow) return;  // a row being appended is simply dropped
    if (current_ < 0) return;
  }
  const Row row = rows_.at(current_);
  const int existing = state_->changeOf(row.id);
  if (existing >= 0 && state_->changes.at(existing).kind == State::Kind::Insert) {
    state_->removeChange(existing);  // never reached the database
  } else if (existing >= 0) {
    State::Change& change = state_->changes[existing];
    change.kind = State::Kind::Delete;
    change.newValues = row.values;
  } else {
    state_->addChange({State::Kind::Delete, row.id, row.fetched, row.values});
  }
  rows_.remove(current_);
  // The row that slides into the gap becomes current, or else the new last one: of 5 rows,
  // deleting index 1 stays at 1 and deleting index 4 goes to 3.
  const int next = rows_.isEmpty() ? -1 : qMin(current_, int(rows_.size()) - 1);
  current_ = -2;  // force the signal: the row under the cursor changed
  moveTo(next);
}

bool CachedQuery::isEditing() const { return state_->editing; }

bool CachedQuery::hasPendingChanges() const {
  return state_->editing || !state_->changes.isEmpty();
}

int CachedQuery::pendingChangeCount() const { return int(state_->changes.size()); }

void CachedQuery::applyUpdates() {
  post();
  if (state_->changes.isEmpty()) return;

  // Each statement is prepared once per apply and bound per change.
  std::optional<Statement> statements[3];
  QVector<Binding> bindings[3];
  // Indexed by Kind, so the order must stay that of the enum: Insert 0, Modify 1, Delete 2.
  const QString* texts[3] = {&updates_.insertSql, &updates_.modifySql, &updates_.deleteSql};

  Transaction transaction(connection());
  for (const State::Change& change : state_->changes) {
    const int k = int(change.kind);
    if (!statements[k]) {
      if (texts[k]->trimmed().isEmpty())
        throw DbError(DbError::Category::Statement,
                      QStringLiteral("A consulta não tem instrução para esta alteração."));
      statements[k].emplace(connection().database(), *texts[k]);
      const QStringList& names = statements[k]->parameterNames();
      for (int p = 0; p < names.size(); ++p) {
        const QString& name = names.at(p);
        // The whole name is tried as a column first, so a column really called OLD_X wins over the
        // prefix. Otherwise OLD_CODE takes the old value of CODE; an insert has no old values and
        // gets an invalid QVariant there.
        int index = columnIndex(name);
        const bool old = index < 0 && name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old) index = columnIndex(name.mid(4));
        if (index < 0)
          throw DbError(
              DbError::Category::Statement,
              QStringLiteral("O parâmetro :%1 não corresponde a nenhum campo.").arg(name));
        bindings[k].append({p, index, old});
      }
    }
    Statement& statement = *statements[k];
    for (const Binding& b : bindings[k])
      statement.bindAt(b.parameter,
                       b.old ? change.oldValues.value(b.column) : change.newValues.value(b.column));
    statement.exec();
  }
  transaction.commit();
  // Comes after the commit, so a statement that throws leaves the changes recorded for another
  // applyUpdates().
  markWritten();
}

// The written values become the new starting point, so that the next post() compares with them and
// takes its old values from them.
void CachedQuery::markWritten() {
  state_->clearChanges();
  for (Row& row : rows_) row.fetched = row.values;
  state_->baseline = rows_;
}

void CachedQuery::cancelUpdates() {
  state_->clearChanges();
  state_->editing = false;
  rows_ = state_->baseline;
  // The cursor stays where it still fits: at 7 with 5 baseline rows it goes to 4, and -1 becomes 0
  // when there are rows.
  current_ = rows_.isEmpty() ? -1 : qBound(0, current_, int(rows_.size()) - 1);
  emit rowsReset();
  emit currentRowChanged(current_);
}

int CachedQuery::rowIndexOf(int id) const {
  // The row being edited rarely moves: try where it was last found.
  const int hint = state_->editRowHint;
  // The id is checked as well as the range, so a hint left from an earlier edit costs no more than
  // the search below.
  if (hint >= 0 && hint < rows_.size() && rows_.at(hint).id == id) return hint;
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).id == id) return state_->editRowHint = i;
  throw DbError(DbError::Category::Data, QStringLiteral("Registo em edição não encontrado."));
}

}  // namespace qs
