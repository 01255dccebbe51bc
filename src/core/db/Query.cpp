#include "db/Query.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <atomic>
#include <deque>
#include <limits>

#include "db/DbError.h"
#include "db/Statement.h"

namespace qs {
namespace {

QVariant asInteger(const QVariant& value) {
  bool ok = false;
  const qlonglong n = value.toLongLong(&ok);
  if (!ok) {
    const double d = value.toDouble(&ok);
    if (!ok) return value;
    return asInteger(QVariant(qlonglong(d)));
  }
  if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
    return QVariant(int(n));
  return QVariant(n);
}

QVariant asDateTime(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::QDateTime:
      return value;
    case QMetaType::QDate:
      return QVariant(value.toDate().startOfDay());
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      // SQLite keeps date-times as text: Qt writes ISO with a "T" and
      // milliseconds, other programs "yyyy-MM-dd HH:mm:ss".
      QString text = value.toString().trimmed();
      if (text.size() > 10 && text.at(10) == QLatin1Char(' ')) text[10] = QLatin1Char('T');
      QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (!dt.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid()) dt = date.startOfDay();
      }
      return dt.isValid() ? QVariant(dt) : value;
    }
    default:
      return value;
  }
}

// Turns a value as the engine read it into the program's own types: integers
// as int, texts as QString, date-times as QDateTime, money and floats as
// double, NULL as an invalid QVariant. A value already of its type is left
// as it is, in place.
void normalise(const std::optional<ColumnType>& type, QVariant& value) {
  if (value.isNull()) {  // an invalid QVariant is null too
    if (value.isValid()) value = QVariant();
    return;
  }
  const int id = value.metaType().id();
  if (!type) {
    switch (id) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
        value = asInteger(value);
        return;
      case QMetaType::QByteArray:
        value = QVariant(QString::fromUtf8(value.toByteArray()));
        return;
      case QMetaType::QDate:
        value = asDateTime(value);
        return;
      default:
        return;
    }
  }
  switch (*type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
      if (id != QMetaType::Int) value = asInteger(value);
      return;
    case ColumnType::Text:
      if (id != QMetaType::QString) value = QVariant(value.toString());
      return;
    case ColumnType::DateTime:
      if (id != QMetaType::QDateTime) value = asDateTime(value);
      return;
    case ColumnType::Money:
    case ColumnType::Float:
      if (id != QMetaType::Double) value = QVariant(value.toDouble());
      return;
  }
}

bool sameValue(const QVariant& stored, const QVariant& wanted) {
  const bool storedNull = stored.isNull() || !stored.isValid();
  const bool wantedNull = wanted.isNull() || !wanted.isValid();
  if (storedNull || wantedNull) return storedNull && wantedNull;
  switch (stored.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
      bool ok = false;
      const double w = wanted.toDouble(&ok);
      return ok && w == stored.toDouble();
    }
    case QMetaType::QDateTime:
      return wanted.toDateTime() == stored.toDateTime();
    default:
      // Texts exactly, case and blanks included: never the server's collation.
      return stored.toString() == wanted.toString();
  }
}

}  // namespace

Query::Query(Connection& connection, QString sql, const TableDef* table, QObject* parent)
    : QObject(parent), connection_(connection), sql_(std::move(sql)), table_(table) {}

void Query::setParam(const QString& name, const QVariant& value) { params_.insert(name, value); }

QVariant Query::param(const QString& name) const { return params_.value(name); }

void Query::open() {
  stopFill();
  if (open_) close();
  QVector<Row> rows;
  run(
      [&](QVector<Row>& batch, bool) {
        rows = std::move(batch);
        return true;
      },
      std::numeric_limits<int>::max());
  for (Row& row : rows) row.id = nextRowId();
  rows_ = std::move(rows);
  open_ = true;
  current_ = rows_.isEmpty() ? -1 : 0;
  rowsReplaced();
  emit rowsReset();
  emit currentRowChanged(current_);
}

void Query::run(const std::function<bool(QVector<Row>& rows, bool last)>& take, int batch) {
  std::optional<Statement> statement;
  connection_.runRead([&] {
    try {
      statement.emplace(connection_.database(), sql_);
      for (const QString& name : statement->parameterNames()) {
        auto it = params_.constFind(name);
        if (it == params_.constEnd()) {
          for (auto p = params_.constBegin(); p != params_.constEnd(); ++p)
            if (p.key().compare(name, Qt::CaseInsensitive) == 0) it = p;
        }
        statement->bind(name, it == params_.constEnd() ? QVariant() : it.value());
      }
      statement->exec();
    } catch (const DbError&) {
      statement.reset();  // before the connection may be opened anew under it
      throw;
    }
  });

  QSqlQuery& q = statement->query();
  const QSqlRecord record = q.record();
  const int count = record.count();
  columns_.clear();
  types_.clear();
  defs_.clear();
  indexOf_.clear();
  columns_.reserve(count);
  types_.reserve(count);
  defs_.reserve(count);
  for (int i = 0; i < count; ++i) {
    const QString name = connection_.engine().columnName(record.fieldName(i));
    const ColumnDef* def = table_ ? table_->column(name) : nullptr;
    // Columns the table describes read under its spelling and with its type.
    columns_ << (def ? def->name : name);
    types_ << (def ? std::optional<ColumnType>(def->type)
                   : connection_.engine().resultColumnType(q, i));
    defs_ << def;
    // A name twice in the result finds its first column.
    if (!indexOf_.contains(columns_.last())) indexOf_.insert(columns_.last(), i);
  }
  checkRequiredColumns(q);

  QVector<Row> rows;
  if (q.size() > 0) rows.reserve(qMin(q.size(), batch));
  const std::optional<ColumnType>* types = types_.constData();
  const std::unique_ptr<RowReader> reader = connection_.engine().rowReader(q);
  QVector<QVariant> values(count);  // each row is read into it, then packed
  QVariant* value = values.data();
  for (;;) {
    if (!reader->next(value, count)) {
      // A result cut short by an error is no result: the rows before it
      // would pass for all there are.
      if (const std::optional<QSqlError> error = reader->failure())
        throw DbError::fromSql(
            DbError::Kind::Statement, *error,
            {connection_.database().driverName(), connection_.database().databaseName(), sql_});
      break;
    }
    for (int i = 0; i < count; ++i) normalise(types[i], value[i]);
    Row& row = rows.emplaceBack();
    row.values = RowValues(value, count);
    row.fetched = row.values;
    if (rows.size() >= batch) {
      if (!take(rows, false)) return;
      rows.clear();
    }
  }
  take(rows, true);
}

void Query::checkRequiredColumns(QSqlQuery& result) const {
  QStringList missing;
  for (const QString& column : required_)
    if (columnIndex(column) < 0) missing << column;
  if (missing.isEmpty()) return;
  result.finish();
  // Asked for by name, the table's missing column makes the database say
  // which one it is, in its own words.
  if (table_) {
    Statement probe(connection_.database(),
                    QStringLiteral("SELECT %1 FROM %2 WHERE 1=0")
                        .arg(missing.join(QStringLiteral(", ")), table_->name));
    probe.exec();
  }
  // The table has them, the statement did not read them.
  throw DbError(DbError::Kind::Data,
                QStringLiteral("Campo não encontrado: %1").arg(missing.first()));
}

// What a fill's thread and the query share. The thread queues its batches
// in `batches`, sets the columns before the first and `done` after the last;
// the query takes them a batch at a time. `stopped` is set when the query
// gives the fill up.
struct Query::Fill {
  std::atomic<bool> stopped{false};
  QMutex mutex;
  std::deque<QVector<Row>> batches;
  bool columnsKnown = false;
  QStringList columns;
  QVector<std::optional<ColumnType>> types;
  QHash<QString, int> indexOf;
  QVector<const ColumnDef*> defs;
  bool done = false;
  std::optional<DbError> error;
  bool takeAsked = false;  // a call of takeFilledRows is queued
};

Query::~Query() {
  stopFill();
  for (QThread* thread : findChildren<QThread*>(Qt::FindDirectChildrenOnly)) {
    thread->wait();
    delete thread;
  }
}

void Query::fill() {
  stopFill();
  close();
  fillError_.reset();
  auto shared = std::make_shared<Fill>();
  fill_ = shared;
  QPointer<Query> self(this);
  // What the thread needs, copied now: the query may change or go meanwhile.
  Connection* connection = &connection_;
  const QString sql = sql_;
  const TableDef* table = table_;
  const Params params = params_;
  const QStringList required = required_;
  QThread* thread = QThread::create([=] {
    const auto handOver = [&](QVector<Row>&& rows, bool last) {
      bool ask = false;
      {
        QMutexLocker lock(&shared->mutex);
        if (!rows.isEmpty()) shared->batches.push_back(std::move(rows));
        shared->done = last;
        ask = !shared->takeAsked;
        shared->takeAsked = true;
      }
      if (ask)
        QMetaObject::invokeMethod(
            self, [self, shared] { self->takeFilledRows(shared); }, Qt::QueuedConnection);
    };
    try {
      std::unique_ptr<Connection> own = connection->openAnother();
      Query reader(*own, sql, table);
      reader.params_ = params;
      reader.required_ = required;
      bool first = true;
      reader.run(
          [&](QVector<Row>& rows, bool last) {
            if (shared->stopped) return false;
            if (first) {
              first = false;
              QMutexLocker lock(&shared->mutex);
              shared->columns = reader.columns_;
              shared->types = reader.types_;
              shared->indexOf = reader.indexOf_;
              shared->defs = reader.defs_;
              shared->columnsKnown = true;
            }
            handOver(std::move(rows), last);
            return true;
          },
          kFillBatch);
    } catch (const DbError& e) {
      {
        QMutexLocker lock(&shared->mutex);
        shared->error = e;
      }
      handOver({}, true);
    }
  });
  // Queued after the thread's last hand-over, so a child no more means
  // nothing of its fill is still to come.
  thread->setParent(this);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

void Query::takeFilledRows(const std::shared_ptr<Fill>& fill) {
  if (fill != fill_) return;  // given up: its rows never come
  QElapsedTimer slice;
  slice.start();
  for (;;) {
    QVector<Row> batch;
    bool done = false;
    {
      QMutexLocker lock(&fill->mutex);
      if (!open_ && fill->columnsKnown) {
        columns_ = fill->columns;
        types_ = fill->types;
        indexOf_ = fill->indexOf;
        defs_ = fill->defs;
      }
      // A batch at a time, so that a slice ends near its time.
      if (!fill->batches.empty()) {
        batch = std::move(fill->batches.front());
        fill->batches.pop_front();
      }
      done = fill->done && fill->batches.empty();
      if (fill->batches.empty()) fill->takeAsked = false;
      if (done && fill->error) fillError_ = fill->error;
    }
    for (Row& row : batch) row.id = nextRowId();
    if (!open_ && !fillError_ && (fill->columnsKnown || !batch.isEmpty())) {
      rows_ = std::move(batch);
      open_ = true;
      current_ = rows_.isEmpty() ? -1 : 0;
      rowsReplaced();
      emit rowsReset();
      emit currentRowChanged(current_);
    } else if (!batch.isEmpty()) {
      const int first = int(rows_.size());
      emit rowsAboutToBeAppended(first, first + int(batch.size()) - 1);
      rows_.append(std::move(batch));
      rowsAdded(first);
      emit rowsAppended(first, int(rows_.size()) - 1);
    }
    if (fill != fill_) return;  // a handler gave the fill up
    if (done) {
      fill_.reset();
      // A result cut short by an error is no result, here as in open().
      if (fillError_ && open_) close();
      emit fillFinished();
      return;
    }
    bool more = false;
    {
      QMutexLocker lock(&fill->mutex);
      more = !fill->batches.empty();
      if (more && slice.elapsed() >= kFillSliceMs) {
        // The rest after the events that came meanwhile.
        QMetaObject::invokeMethod(
            this, [this, fill] { takeFilledRows(fill); }, Qt::QueuedConnection);
        return;
      }
    }
    if (!more) return;  // the thread asks again with its next batch
  }
}

void Query::stopFill() {
  if (!fill_) return;
  fill_->stopped = true;
  fill_.reset();
}

void Query::close() {
  stopFill();
  const bool hadRows = open_ || !rows_.isEmpty();
  rows_.clear();
  open_ = false;
  current_ = -1;
  if (!hadRows) return;
  rowsReplaced();
  emit rowsReset();
  emit currentRowChanged(current_);
}

void Query::setCurrentRow(int row) {
  if (rows_.isEmpty()) {
    moveTo(-1);
    return;
  }
  moveTo(qBound(0, row, int(rows_.size()) - 1));
}

bool Query::next() {
  if (current_ < 0 || current_ + 1 >= rows_.size()) return false;
  moveTo(current_ + 1);
  return true;
}

void Query::moveTo(int row) {
  if (row == current_) return;
  current_ = row;
  emit currentRowChanged(current_);
}

int Query::columnIndex(const QString& name) const {
  // Callers nearly always spell the column as it reads.
  const auto exact = indexOf_.constFind(name);
  if (exact != indexOf_.constEnd()) return exact.value();
  return Record::indexIn(columns_, name);
}

int Query::requireColumn(const QString& name) const {
  const int index = columnIndex(name);
  if (index < 0) throw Record::missingColumn(name);
  return index;
}

QVariant Query::value(const QString& column) const { return value(current_, column); }

QVariant Query::value(int row, const QString& column) const {
  const int index = requireColumn(column);
  if (row < 0 || row >= rows_.size()) return {};
  return rows_.at(row).values.at(index);
}

QString Query::text(const QString& column) const { return Record::textOf(value(column)); }

int Query::integer(const QString& column) const { return Record::integerOf(value(column)); }

Record Query::record(int row) const {
  if (row < 0 || row >= rows_.size()) return Record(columns_, {});
  return Record(columns_, rows_.at(row).values.toVector());
}

QDateTime Query::dateTime(const QString& column) const {
  const QVariant v = asDateTime(value(column));
  return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
}

bool Query::locate(const QStringList& keyColumns, const QVariantList& values) {
  if (keyColumns.size() != values.size())
    throw DbError(DbError::Kind::Data, QStringLiteral("Procura com %1 campos e %2 valores.")
                                           .arg(keyColumns.size())
                                           .arg(values.size()));
  QVector<int> indexes;
  for (const QString& column : keyColumns) indexes << requireColumn(column);
  for (int row = 0; row < rows_.size(); ++row) {
    bool match = true;
    for (int k = 0; k < indexes.size() && match; ++k)
      match = sameValue(rows_.at(row).values.at(indexes.at(k)), values.at(k));
    if (match) {
      moveTo(row);
      return true;
    }
  }
  return false;
}

QVariant Query::fitToColumn(int index, const QVariant& value) const {
  return fitTo(defs_.value(index), value);
}

QVariant Query::fitTo(const ColumnDef* def, const QVariant& value) {
  if (!def || def->type != ColumnType::Text || def->width <= 0) return Statement::bindable(value);
  if (value.metaType().id() == QMetaType::QString) {
    // Set once per field of every row written: look at the text in place.
    const auto* text = static_cast<const QString*>(value.constData());
    if (text->isNull()) return Statement::bindable(value);
    return text->size() > def->width ? QVariant(text->left(def->width)) : value;
  }
  if (value.isNull()) return QVariant();
  const QString text = value.toString();
  return QVariant(text.size() > def->width ? text.left(def->width) : text);
}

}  // namespace qs
