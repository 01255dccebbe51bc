/*
 * Works out which rights a central login needs, as plain values without touching a database. The
 * launch list joins a read of each central table to a fixed set of writes. The upgrade list
 * follows from the changes in the due upgrade steps, and the owned tables are that list from minor
 * 0 reduced to names.
 */
#include "schema/CentralRights.h"

#include "schema/CentralTables.h"
#include "schema/CompanyDatabases.h"
#include "schema/UpgradeStep.h"

namespace qs {

QString TableRight::described() const {
  if (columns.isEmpty()) return QStringLiteral("%1 em %2").arg(privilege, table);
  return QStringLiteral("%1 de %2 em %3").arg(privilege, columns.join(QStringLiteral(", ")), table);
}

namespace centralrights {
namespace {

// Column lists compare in order, so the same columns in another order count as a different right.
void addOnce(QVector<TableRight>& rights, const TableRight& right) {
  for (const TableRight& held : rights)
    if (held.table == right.table && held.privilege == right.privilege &&
        held.columns == right.columns)
      return;
  rights << right;
}

}  // namespace

QVector<TableRight> launch() {
  QVector<TableRight> rights;
  for (const TableDef* table : central::allTables())
    rights << TableRight{table->name, "SELECT", {}};
  const QString paramutil = central::paramutil().name;
  const QString versaolocal = central::versaolocal().name;
  rights << TableRight{paramutil, "INSERT", {}} << TableRight{paramutil, "DELETE", {}}
         << TableRight{versaolocal, "INSERT", {}} << TableRight{versaolocal, "UPDATE", {}};
  // Alias provisioning fills an empty database name, and nothing else.
  QStringList databaseNames;
  for (const CompanyDatabase& database : kCompanyDatabases)
    databaseNames << QString::fromLatin1(database.databaseColumn);
  rights << TableRight{central::empresas().name, "UPDATE", databaseNames};
  return rights;
}

QVector<TableRight> upgrade(int fromMinor) {
  QVector<TableRight> rights;
  for (const UpgradeStep& step : UpgradeStep::all()) {
    // With fromMinor 2, steps 1 and 2 are skipped and step 3 is the first one due.
    if (step.number <= fromMinor) continue;
    for (const StatementSet& set : step.sets)
      for (const SchemaChange& change : set.changes)
        addOnce(rights, {change.table,
                         change.kind == SchemaChange::Kind::AddColumn
                             ? QString::fromLatin1(TableRight::kAlter)
                             : QStringLiteral("UPDATE"),
                         {}});
  }
  // Added after the loop, because an empty list here means that no step asked for anything and the
  // version row stays untouched.
  if (!rights.isEmpty()) addOnce(rights, {central::actualVersao().name, "UPDATE", {}});
  return rights;
}

QStringList ownedTables() {
  QStringList tables;
  // One table may appear under both ALTER and UPDATE, so names are kept once, in order of first
  // appearance.
  for (const TableRight& right : upgrade(0))
    if (!tables.contains(right.table)) tables << right.table;
  return tables;
}

}  // namespace centralrights
}  // namespace qs
