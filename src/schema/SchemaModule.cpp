#include "schema/SchemaModule.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "schema/CentralTables.h"
#include "schema/SchemaVersion.h"

namespace qs {
namespace {

constexpr auto kVersionRow = "EMPRESA=9999 AND PROGRAMA='MENUGER'";

QString versionRowSelect() {
  return QStringLiteral("SELECT * FROM ACTUAL_VERSAO WHERE ") + kVersionRow;
}

// TESTACTUAL_VERSAO, create part: every column allows NULL, character columns
// with the collation where the engine has one.
QString createVersionTable(const Dialect& dialect) {
  const QString collation = dialect.textCollation();
  QStringList definitions;
  for (const ColumnDef& c : central::actualVersao().columns) {
    QString definition = c.name + ' ' + dialect.columnType(c.type, c.width);
    if (c.type == ColumnType::Text) definition += collation;
    definitions << definition + QStringLiteral(" NULL");
  }
  return dialect.createTableIfMissing(QStringLiteral("ACTUAL_VERSAO"), definitions);
}

// TESTACTUAL_VERSAO, insert part: the version row only when there is none.
QString insertVersionRow() {
  return QStringLiteral(
             "INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA, VERSAO, DATULTACT) "
             "SELECT 9999, 'MENUGER', '01.000', NULL "
             "WHERE NOT EXISTS (SELECT * FROM ACTUAL_VERSAO WHERE ") +
         kVersionRow + ')';
}

// The value of a set's parameter cut to the width of the column its one
// statement writes.
QString fitToColumn(const StatementSet& set, const QString& value) {
  for (const SchemaChange& change : set.changes)
    for (const TableDef* table : central::allTables()) {
      if (table->name != change.table) continue;
      const ColumnDef* column = table->column(change.column);
      if (column && column->type == ColumnType::Text && column->width > 0)
        return value.left(column->width);
    }
  return value;
}

}  // namespace

SchemaModule::SchemaModule(QObject* parent) : QObject(parent) {}

Connection& SchemaModule::requireConnection() const {
  if (!connection_)
    throw DbError(DbError::Category::Connection,
                  QStringLiteral("O módulo de versões não tem ligação à base de dados central."));
  return *connection_;
}

QString SchemaModule::testActualVersaoBatch(const Dialect& dialect) {
  return dialect.batch({createVersionTable(dialect), insertVersionRow()});
}

void SchemaModule::testActualVersao() {
  Connection& connection = requireConnection();
  connection.executeBatch(testActualVersaoBatch(connection.dialect()));
}

QString SchemaModule::readStoredVersion() {
  Query query(requireConnection(), versionRowSelect(), &central::actualVersao());
  query.open();
  const QString version = query.text(QStringLiteral("VERSAO")).left(6);
  query.close();
  return version;
}

void SchemaModule::writeVersion(const QString& version, const QDate& day) {
  requireConnection().execute(
      QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO=:WBDVERSAO, DATULTACT=:WMENUDATA WHERE ") +
          kVersionRow,
      {{QStringLiteral("WBDVERSAO"), version}, {QStringLiteral("WMENUDATA"), day}});
}

void SchemaModule::runSet(const StatementSet& set, const QString& serverName) {
  Connection& connection = requireConnection();
  ranSets_ << set.name;
  emit setStarting(set.name);
  if (set.hasParameter()) {
    // The only parameter of the upgrade is the server name, bound, never pasted.
    // It may hold 40 characters while its column holds fewer: cut like a
    // field, so that no engine refuses the step and every engine stores the same.
    connection.execute(set.statements(connection.dialect()).join(QLatin1Char('\n')),
                       {{set.parameter, fitToColumn(set, serverName)}});
  } else {
    connection.executeBatch(set.batch(connection.dialect()));
  }
}

bool SchemaModule::runStep(const UpgradeStep& step, const QString& serverName, const QDate& today) {
  Connection& connection = requireConnection();
  Transaction transaction(connection);
  // The no-op update takes the row's write lock on every engine, so a second
  // program upgrading the same database waits here until this step is done,
  // and then sees the version this step wrote.
  connection.execute(QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO WHERE ") +
                     kVersionRow);
  const QString current = readStoredVersion();
  if (SchemaVersion::minorNumber(current) >= step.number) return false;  // rolled back
  for (const StatementSet& set : step.sets) runSet(set, serverName);
  writeVersion(step.version(), today);
  transaction.commit();
  return true;
}

}  // namespace qs
