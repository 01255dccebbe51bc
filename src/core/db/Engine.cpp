/*
 * Gives every engine a default behaviour that works through Qt's SQL classes alone, and picks the
 * engine by its name. Rows are read and written through small helper objects, which an engine can
 * replace by overriding rowReader() or rowWriter(). The helpers report failure by return value and
 * leave the error in the query, while running a batch or asking for an unknown engine throws
 * DbError.
 */
#include "db/Engine.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include "db/DbError.h"
#include "db/PostgresEngine.h"
#include "db/SqlServerEngine.h"
#include "db/SqliteEngine.h"

namespace qs {

bool RowReader::next(QVariant* values, int count) {
  if (!query_.next()) return false;
  for (int i = 0; i < count; ++i) values[i] = query_.value(i);
  return true;
}

std::optional<QSqlError> RowReader::failure() const {
  const QSqlError error = query_.lastError();
  if (error.type() == QSqlError::NoError) return std::nullopt;
  return error;
}

std::unique_ptr<RowReader> Engine::rowReader(QSqlQuery& query) const {
  // The reader keeps a reference to `query`, which must therefore outlive it.
  return std::make_unique<RowReader>(query);
}

// `values_` takes its size from the member `placeholders_`, since the parameter has been moved
// from by then; this needs `placeholders_` declared before `values_` in the class.
RowWriter::RowWriter(QSqlQuery& query, QStringList placeholders)
    : query_(query), placeholders_(std::move(placeholders)), values_(placeholders_.size()) {}

// The values stay after a run, so a parameter not set again is sent with its previous value.
bool RowWriter::exec() {
  for (int i = 0; i < placeholders_.size(); ++i)
    query_.bindValue(placeholders_.at(i), values_.at(i));
  return query_.exec();
}

std::unique_ptr<RowWriter> Engine::rowWriter(QSqlQuery& query,
                                             const QStringList& placeholders) const {
  return std::make_unique<RowWriter>(query, placeholders);
}

void Engine::afterOpen(QSqlDatabase&, const ConnectionParams&) const {}

bool Engine::reachesDatabase(QSqlDatabase& db) const {
  if (!db.isOpen()) return false;  // the driver saw the server go
  QSqlQuery probe(db);
  // This costs a round trip to the server, and any failure of the probe counts as not reached.
  return probe.exec(QStringLiteral("SELECT 1"));
}

bool Engine::closedByServer(QSqlDatabase&) const { return false; }

bool Engine::openFailureMayPass(const QSqlError&) const { return false; }

DbError::OpenFailure Engine::openFailure(const QSqlError&) const {
  return DbError::OpenFailure::Other;
}

void Engine::executeBatch(QSqlDatabase& db, const QString& text) const {
  // Servers that take several statements in one request get the text as it
  // stands, unprepared: nothing in a batch is bound.
  QSqlQuery query(db);
  if (!query.exec(text))
    throw DbError::fromSql(DbError::Kind::Statement, query.lastError(),
                           {db.driverName(), db.databaseName(), text});
  // The server answers a batch with one result per statement, and an error in
  // a later statement only shows once its result is reached.
  while (query.nextResult()) {
  }
  // nextResult() returns false both after the last result and on an error, so only lastError()
  // tells the two apart.
  if (query.lastError().isValid())
    throw DbError::fromSql(DbError::Kind::Statement, query.lastError(),
                           {db.driverName(), db.databaseName(), text});
}

void Engine::executeUtf8Batch(QSqlDatabase& db, const char* text) const {
  // An engine may turn this round, as PostgresEngine does, but must then override both functions:
  // an executeBatch() that calls this default would recurse without end.
  executeBatch(db, QString::fromUtf8(text));
}

std::optional<ColumnType> Engine::resultColumnType(const QSqlQuery& query, int column) const {
  // The answer rests on the type the driver reports for the field, so Money is never returned
  // here: a column delivered as a double counts as Float. A plain date counts as DateTime.
  switch (query.record().field(column).metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return ColumnType::Integer;
    case QMetaType::Short:
    case QMetaType::UShort:
      return ColumnType::SmallInt;
    case QMetaType::Double:
    case QMetaType::Float:
      return ColumnType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      return ColumnType::DateTime;
    case QMetaType::QString:
      return ColumnType::Text;
    default:
      return std::nullopt;
  }
}

// The comparison is exact and case-sensitive: "sqlite" is found, "SQLite" or an empty name throws.
std::unique_ptr<Engine> makeEngine(const QString& name) {
  if (name == QLatin1String("sqlite")) return std::make_unique<SqliteEngine>();
  if (name == QLatin1String("postgresql")) return std::make_unique<PostgresEngine>();
  if (name == QLatin1String("sqlserver")) return std::make_unique<SqlServerEngine>();
  throw DbError(DbError::Kind::Connection,
                QStringLiteral("Motor de base de dados desconhecido: \"%1\" (use sqlite, "
                               "postgresql ou sqlserver).")
                    .arg(name));
}

}  // namespace qs
