/*
 * Keeps edits to a query's fetched rows in memory and writes them later in one transaction. An
 * edit opens with append() or edit(), takes values through setField() and becomes a recorded
 * change in post(); deleteCurrent() records a deletion or drops a row that was never stored.
 * applyUpdates() and applyUpdatesInTurn() run the changes as statements, commit, and make the
 * present rows the new baseline, while cancelUpdates() goes back to the old one. fillIfEmpty() and
 * refreshCurrent() deal with the current row's stored record at once. Edits and changes find their
 * row by id, since indexes shift.
 */
#include "db/CachedQuery.h"

#include <QHash>
#include <map>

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

  // Holds at most one change per row, in the order the rows were first changed; an apply runs them
  // in that order.
  QVector<Change> changes;
  QHash<int, int> changeOfRow;  // row id -> index in changes
  QVector<Row> baseline;        // the rows as fetched or last applied

  bool editing = false;
  bool appending = false;
  int editRowId = 0;
  int editRowHint = -1;  // where the row being edited was last found
  RowValues beforeEdit;

  int changeOf(int rowId) const { return changeOfRow.value(rowId, -1); }
  void addChange(Change change) {
    changeOfRow.insert(change.rowId, int(changes.size()));
    changes.append(std::move(change));
  }
  // Removing a change shifts the index of those after it, so the map is built anew: without change
  // 1 of 0, 1 and 2, the last one is found at 1.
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

// One statement prepared for an apply, with its bindings.
struct Prepared {
  std::unique_ptr<Statement> statement;
  QVector<Binding> bindings;
};

DbError dataError(const QString& text) { return DbError(DbError::Kind::Data, text); }

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// A modify statement taken apart: "update T set A = :A, B = :B where ..."
// gives the head up to SET, one item per column set and the rest from WHERE
// on, so that it can run with only some of its items. Quoted texts and
// parentheses are stepped over. A text of another shape has no items.
struct ModifyShape {
  struct Item {
    QString column;  // as the item names it, without a table or quotes
    QString text;    // "A = :A"
  };
  QString head;   // "update T set"
  QString table;  // "T"
  QVector<Item> items;
  QString tail;  // "where ...", empty without a WHERE

  // Scans up to the first WHERE outside quotes and parentheses, noting where SET ends and the
  // commas after it. From "update T set A = :A, B = f(B, 1) where ID = :OLD_ID" it gets the items
  // "A = :A" and "B = f(B, 1)": the comma inside f() is at depth 1 and splits nothing.
  explicit ModifyShape(const QString& sql) {
    qsizetype setEnd = -1, whereAt = -1;
    QVector<qsizetype> commas;
    QStringList words;  // the first two, for the table's name
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n && whereAt < 0; ++i) {
      const QChar c = sql.at(i);
      if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        for (++i; i < n && sql.at(i) != close; ++i) {
        }
      } else if (c == QLatin1Char('(')) {
        ++depth;
      } else if (c == QLatin1Char(')')) {
        --depth;
      } else if (depth == 0 && c == QLatin1Char(',') && setEnd >= 0) {
        commas << i;
      } else if (depth == 0 && isNameChar(c) &&
                 (i == 0 || (!isNameChar(sql.at(i - 1)) && sql.at(i - 1) != QLatin1Char(':')))) {
        // A name after a colon does not get here, so a parameter such as :SET or :WHERE is not
        // taken for the keyword.
        qsizetype end = i;
        while (end < n && isNameChar(sql.at(end))) ++end;
        const QString word = sql.mid(i, end - i);
        if (words.size() < 2) words << word;
        if (setEnd < 0 && word.compare(QLatin1String("set"), Qt::CaseInsensitive) == 0)
          setEnd = end;
        else if (setEnd >= 0 && word.compare(QLatin1String("where"), Qt::CaseInsensitive) == 0)
          whereAt = i;
        i = end - 1;
      }
    }
    if (setEnd < 0 || words.size() < 2 ||
        words.first().compare(QLatin1String("update"), Qt::CaseInsensitive) != 0)
      return;
    head = sql.left(setEnd);
    table = words.at(1);
    const qsizetype itemsEnd = whereAt < 0 ? n : whereAt;
    if (whereAt >= 0) tail = sql.mid(whereAt).trimmed();
    qsizetype from = setEnd;
    commas << itemsEnd;
    for (qsizetype comma : commas) {
      const QString text = sql.mid(from, comma - from).trimmed();
      from = comma + 1;
      const qsizetype eq = text.indexOf(QLatin1Char('='));
      // One item without a column before an equals sign leaves the statement without items; table
      // and tail stay set, and refreshCurrent() needs just those.
      if (eq <= 0) {
        items.clear();
        return;
      }
      QString column = text.left(eq).trimmed();
      column = column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
      if (column.size() > 1 &&
          (column.front() == QLatin1Char('[') || column.front() == QLatin1Char('"')))
        column = column.mid(1, column.size() - 2);
      items.append({column, text});
    }
  }

  bool valid() const { return !items.isEmpty(); }
  int itemOf(const QString& column) const {
    for (int i = 0; i < items.size(); ++i)
      if (items.at(i).column.compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  // The statement with the items at `kept` only.
  QString text(const QVector<int>& kept) const {
    // `kept` must name at least one item, or the SET list would be empty.
    QStringList sets;
    for (int k : kept) sets << items.at(k).text;
    QString sql = head + QLatin1Char(' ') + sets.join(QLatin1String(", "));
    if (!tail.isEmpty()) sql += QLatin1Char(' ') + tail;
    return sql;
  }
};

// Takes the engine's lock named `lock`, inside the transaction just begun.
}  // namespace

CachedQuery::CachedQuery(Connection& connection, QString sql, const TableDef& table,
                         UpdateSql updates, QObject* parent)
    : Query(connection, std::move(sql), &table, parent),
      updates_(std::move(updates)),
      state_(std::make_shared<State>()) {}

void CachedQuery::rowsReplaced() {
  *state_ = State();
  state_->baseline = rows_;
}

void CachedQuery::rowsAdded(int first) {
  // Rows a fill brings are as read: a cancel goes back to them too.
  state_->baseline.append(rows_.mid(first));
}

// An edit still open is posted first, as the state has room for one. The new row is no recorded
// change until post(), so cancel() has just the row to remove.
void CachedQuery::append() {
  if (!open_) throw dataError(QStringLiteral("A consulta não está aberta."));
  if (state_->editing) post();
  Row row;
  row.values = RowValues(int(columns_.size()));
  row.id = nextRowId();
  rows_.append(row);
  state_->editing = true;
  state_->appending = true;
  state_->editRowId = row.id;
  state_->editRowHint = int(rows_.size()) - 1;
  moveTo(int(rows_.size()) - 1);
}

// An edit already open goes on, even when the cursor is on another row: setField() writes to the
// row whose id was kept here.
void CachedQuery::edit() {
  if (state_->editing) return;
  if (current_ < 0) throw dataError(QStringLiteral("Não há registo corrente para editar."));
  state_->editing = true;
  state_->appending = false;
  state_->editRowId = rows_.at(current_).id;
  // The values as they are now, not the fetched ones: cancel() undoes this edit and keeps what
  // earlier ones posted.
  state_->beforeEdit = rows_.at(current_).values;
}

void CachedQuery::setField(const QString& column, const QVariant& value) {
  if (!state_->editing)
    throw dataError(QStringLiteral("O registo não está em edição: %1").arg(column));
  const int index = requireColumn(column);
  const int row = rowIndexOf(state_->editRowId);
  rows_[row].values.set(index, fitToColumn(index, value));
}

// A row that already has a change keeps its kind and old values and gets the new values alone: an
// insert edited again stays an insert, and a modify still compares with what was fetched. An edit
// that altered nothing records no change.
void CachedQuery::post() {
  if (!state_->editing) return;
  const Row& row = rows_.at(rowIndexOf(state_->editRowId));
  const int existing = state_->changeOf(row.id);
  if (existing >= 0) {
    state_->changes[existing].newValues = row.values.toVector();
  } else if (state_->appending) {
    state_->addChange({State::Kind::Insert, row.id, {}, row.values.toVector()});
  } else if (row.values != row.fetched) {
    state_->addChange({State::Kind::Modify, row.id, row.fetched.toVector(), row.values.toVector()});
  }
  state_->editing = false;
}

void CachedQuery::cancel() {
  if (!state_->editing) return;
  const int row = rowIndexOf(state_->editRowId);
  state_->editing = false;
  if (state_->appending) {
    rows_.remove(row);
    // With 3 rows before the appended one, a cursor on index 3 goes back to 2; with none before
    // it, the cursor goes to -1.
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
    // Worked out before cancel(), after which the new row is gone and current_ may be another row
    // or -1.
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
    // The old values stay those fetched, so that :OLD_ parameters still match the record as it was
    // read.
    State::Change& change = state_->changes[existing];
    change.kind = State::Kind::Delete;
    change.newValues = row.values.toVector();
  } else {
    state_->addChange({State::Kind::Delete, row.id, row.fetched.toVector(), row.values.toVector()});
  }
  rows_.remove(current_);
  // The cursor goes to the row that moves up into the gap, or else to the new last row: deleting
  // index 2 of 3 gives 1, deleting index 0 gives 0.
  const int next = rows_.isEmpty() ? -1 : qMin(current_, int(rows_.size()) - 1);
  current_ = -2;  // force the signal: the row under the cursor changed
  moveTo(next);
}

bool CachedQuery::isEditing() const { return state_->editing; }

bool CachedQuery::hasPendingChanges() const {
  return state_->editing || !state_->changes.isEmpty();
}

int CachedQuery::pendingChangeCount() const { return int(state_->changes.size()); }

// The rows are marked written after the commit: when a statement throws, the changes stay
// recorded, so that the caller can apply again or call cancelUpdates().
void CachedQuery::applyUpdates() {
  post();
  if (state_->changes.isEmpty()) return;
  Transaction transaction(connection());
  runChanges();
  transaction.commit();
  markWritten();
}

// The transaction begins even with no changes, since the prelude has to run under the lock. A
// prelude that edits rows must also post them, as runChanges() goes through posted changes. One
// that returns false discards the changes; one that throws leaves them recorded.
void CachedQuery::applyUpdatesInTurn(const QString& lock, const std::function<bool()>& prelude) {
  post();
  Transaction transaction(connection(), connection().dialect().turnBegin());
  connection().takeTurn(lock);
  if (prelude && !prelude()) {
    cancelUpdates();
    return;  // rolled back: the prelude wrote nothing to keep
  }
  runChanges();
  transaction.commit();
  markWritten();
}

void CachedQuery::runChanges() {
  // Each distinct statement is prepared once per apply and bound per change:
  // the insert, the delete, and a modify per set of changed columns.
  std::map<QString, Prepared> prepared;
  const ModifyShape modify(updates_.modifySql);
  const auto prepare = [&](const QString& text) {
    if (text.trimmed().isEmpty())
      throw DbError(DbError::Kind::Statement,
                    QStringLiteral("A consulta não tem instrução para esta alteração."));
    Prepared p{std::make_unique<Statement>(connection().database(), text), {}};
    p.statement->writeRowsThrough(connection().engine());
    const QStringList& names = p.statement->parameterNames();
    for (int i = 0; i < names.size(); ++i) {
      const QString& name = names.at(i);
      // The plain name is looked up first: :A takes the new value of A, and :OLD_A the old one
      // unless the row has a column really named OLD_A.
      int index = columnIndex(name);
      const bool old = index < 0 && name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
      if (old) index = columnIndex(name.mid(4));
      if (index < 0)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("O parâmetro :%1 não corresponde a nenhum campo.").arg(name));
      p.bindings.append({i, index, old});
    }
    return p;
  };

  for (const State::Change& change : state_->changes) {
    QString key;
    QString text;
    switch (change.kind) {
      case State::Kind::Insert:
        key = QStringLiteral("insert");
        text = updates_.insertSql;
        break;
      case State::Kind::Delete:
        key = QStringLiteral("delete");
        text = updates_.deleteSql;
        break;
      case State::Kind::Modify: {
        key = QStringLiteral("modify");
        text = updates_.modifySql;
        if (!modify.valid()) break;  // not of the usual shape: run as it stands
        QVector<int> kept;
        bool changed = false;
        for (int i = 0; i < modify.items.size(); ++i) {
          const int column = columnIndex(modify.items.at(i).column);
          // An item that sets no column of the row is the statement's own.
          if (column >= 0 && change.oldValues.value(column) == change.newValues.value(column))
            continue;
          changed = changed || column >= 0;
          kept << i;
          // The key lists the kept positions, so changes to the same columns share a statement:
          // with A and C changed out of A, B and C it is "modify 0 2".
          key += QLatin1Char(' ') + QString::number(i);
        }
        // Goes on to the next change, not the next item. An edit later put back to its fetched
        // values thus ends up writing nothing.
        if (!changed) continue;  // nothing the statement writes was changed
        text = modify.text(kept);
        break;
      }
    }
    auto it = prepared.find(key);
    if (it == prepared.end()) it = prepared.emplace(key, prepare(text)).first;
    Statement& statement = *it->second.statement;
    static const QVariant none;
    for (const Binding& b : it->second.bindings) {
      const QVector<QVariant>& values = b.old ? change.oldValues : change.newValues;
      // An insert has no old values, so an :OLD_ parameter in its statement is bound to null.
      statement.bindAt(b.parameter, b.column < values.size() ? values.at(b.column) : none);
    }
    statement.exec();
  }
}

// Commits on its own, apart from the recorded changes. When the column was already filled in the
// database, the row takes the stored value and the result is false.
bool CachedQuery::fillIfEmpty(const QString& column, const QVariant& value) {
  if (current_ < 0) throw dataError(QStringLiteral("Não há registo corrente para alterar."));
  post();
  const int index = requireColumn(column);
  Row& row = rows_[current_];
  const Fill fill = fillIfEmpty(connection(), updates_, table(),
                                Record(columns_, row.fetched.toVector()), column, value);

  // What is stored is now the row's value and its fetched value alike.
  row.values.set(index, fill.stored);
  row.fetched.set(index, fill.stored);
  // With the same value on both sides, a recorded modify no longer counts this column as changed,
  // so a later apply does not write it again.
  const int change = state_->changeOf(row.id);
  if (change >= 0) {
    for (QVector<QVariant>* values :
         {&state_->changes[change].oldValues, &state_->changes[change].newValues})
      if (index < values->size()) (*values)[index] = fill.stored;
  }
  // cancelUpdates() restores the baseline, which must hold the stored value too or a cancel would
  // bring the earlier one back.
  for (Row& kept : state_->baseline)
    if (kept.id == row.id) {
      kept.values.set(index, fill.stored);
      kept.fetched.set(index, fill.stored);
    }
  return fill.written;
}

CachedQuery::Fill CachedQuery::fillIfEmpty(Connection& connection, const UpdateSql& updates,
                                           const TableDef* table, const Record& fetched,
                                           const QString& column, const QVariant& value) {
  const ModifyShape modify(updates.modifySql);
  const int item = modify.itemOf(column);
  if (item < 0)
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("A instrução de alteração não escreve o campo %1.").arg(column));
  const QString name = modify.items.at(item).column;
  const QString stillEmpty = QStringLiteral("(%1 is null or %1 = '')").arg(name);
  // For column B and a tail "where ID = :OLD_ID" this gives "update T set B = :B where ID =
  // :OLD_ID and (B is null or B = '')": test and write are one statement, and a value already
  // stored is left alone.
  const QString fillSql =
      modify.text({item}) +
      (modify.tail.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + stillEmpty;
  const QString readSql =
      QStringLiteral("select %1 from %2 %3").arg(name, modify.table, modify.tail);

  Transaction transaction(connection);
  Statement fill(connection.database(), fillSql);
  const QStringList& names = fill.parameterNames();
  for (int p = 0; p < names.size(); ++p) {
    const QString& parameter = names.at(p);
    // The column's own parameter takes the new value; the rest have to be :OLD_ ones, else
    // oldValue() throws.
    if (parameter.compare(name, Qt::CaseInsensitive) == 0)
      fill.bindAt(p, fitTo(table ? table->column(name) : nullptr, value));
    else
      fill.bindAt(p, oldValue(fetched, parameter));
  }
  fill.exec();
  const bool written = fill.query().numRowsAffected() > 0;
  // Read back inside the same transaction, whether or not the update wrote, so the caller gets
  // what the database holds. A record that is gone throws before the commit.
  Query read(connection, readSql, table);
  bindOldValues(read, fetched);
  read.open();
  if (!read.hasCurrentRow())
    throw dataError(QStringLiteral("O registo já não existe na tabela %1.").arg(modify.table));
  const QVariant stored = read.value(name);
  transaction.commit();
  return {written, stored};
}

// Stricter than the binding in runChanges(): :OLD_ID gives the fetched ID, while a plain :ID
// throws, as there are no new values here to take it from.
QVariant CachedQuery::oldValue(const Record& fetched, const QString& parameter) {
  const bool old = parameter.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
  if (!old || !fetched.contains(parameter.mid(4)))
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("O parâmetro :%1 não corresponde a nenhum campo.").arg(parameter));
  return fetched.value(parameter.mid(4));
}

void CachedQuery::bindOldValues(Query& read, const Record& fetched) {
  for (const QString& parameter : Statement::parameterNamesOf(read.sql()))
    read.setParam(parameter, oldValue(fetched, parameter));
}

// Looks the record up by its fetched values through the modify statement's WHERE, and returns
// false with the row untouched when it is gone. A row with an open edit or a recorded change is
// refused, since the read would overwrite it.
bool CachedQuery::refreshCurrent() {
  if (current_ < 0) throw dataError(QStringLiteral("Não há registo corrente para ler."));
  Row& row = rows_[current_];
  if ((state_->editing && state_->editRowId == row.id) || state_->changeOf(row.id) >= 0)
    throw dataError(QStringLiteral("O registo corrente tem alterações por gravar."));
  const ModifyShape modify(updates_.modifySql);
  if (modify.table.isEmpty() || modify.tail.isEmpty())
    throw DbError(DbError::Kind::Statement,
                  QStringLiteral("A instrução de alteração não diz como encontrar o registo."));
  // The query's columns are selected from the one table the modify statement names, so each must
  // exist there under that name.
  const QString readSql = QStringLiteral("select %1 from %2 %3")
                              .arg(columns_.join(QStringLiteral(", ")), modify.table, modify.tail);
  Query read(connection(), readSql, table());
  bindOldValues(read, Record(columns_, row.fetched.toVector()));
  read.open();
  if (!read.hasCurrentRow()) return false;
  QVector<QVariant> stored(columns_.size());
  for (int c = 0; c < columns_.size(); ++c) stored[c] = read.value(columns_.at(c));
  row.values = row.fetched = RowValues(stored);
  for (Row& kept : state_->baseline)
    if (kept.id == row.id) kept = row;
  emit currentRowChanged(current_);
  return true;
}

// Deleted rows have already left rows_, so taking it as the baseline drops them for good, and
// later edits compare with the values just written.
void CachedQuery::markWritten() {
  state_->clearChanges();
  for (Row& row : rows_) row.fetched = row.values;
  state_->baseline = rows_;
}

void CachedQuery::cancelUpdates() {
  state_->clearChanges();
  state_->editing = false;
  rows_ = state_->baseline;
  // The cursor keeps its index, not its row: index 5 with 3 rows restored becomes 2, and -1
  // becomes 0 when rows come back.
  current_ = rows_.isEmpty() ? -1 : qBound(0, current_, int(rows_.size()) - 1);
  emit rowsReset();
  emit currentRowChanged(current_);
}

int CachedQuery::rowIndexOf(int id) const {
  // The row being edited rarely moves: try where it was last found.
  const int hint = state_->editRowHint;
  // The id is checked too, so a hint gone stale after a removal or a new edit() costs a scan and
  // not a wrong row.
  if (hint >= 0 && hint < rows_.size() && rows_.at(hint).id == id) return hint;
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).id == id) return state_->editRowHint = i;
  throw DbError(DbError::Kind::Data, QStringLiteral("Registo em edição não encontrado."));
}

}  // namespace qs
