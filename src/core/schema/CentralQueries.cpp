#include "schema/CentralQueries.h"

#include <QStringList>

#include "schema/CentralTables.h"
#include "schema/CompanyDatabases.h"

namespace qs::central {
namespace {

// The columns of EMPRESAS up to and including `last`.
QStringList empresasColumnsUpTo(const QString& last) {
  QStringList names;
  for (const ColumnDef& c : empresas().columns) {
    names << c.name;
    if (c.name == last) break;
  }
  return names;
}

QString paramList(const QStringList& columns, const QString& prefix = {}) {
  QStringList params;
  for (const QString& c : columns) params << ":" + prefix + c;
  return params.join(", ");
}

QString insertSql(const QString& table, const QStringList& columns) {
  return QStringLiteral("insert into %1 (%2) values (%3)")
      .arg(table, columns.join(", "), paramList(columns));
}

QString setList(const QStringList& columns) {
  QStringList sets;
  for (const QString& c : columns) sets << c + " = :" + c;
  return sets.join(", ");
}

QString keyCondition(const QStringList& keys) {
  QStringList conditions;
  for (const QString& k : keys) conditions << k + " = :OLD_" + k;
  return conditions.join(" and ");
}

// The same, where a NULL key column matches a NULL old value: "=" never
// matches NULL, and rows other programs left with an empty key column must
// go too. The second test takes the parameter's type from the column
// (PostgreSQL types no bare ":P is null"), and every engine reads it alike.
QString nullSafeKeyCondition(const QStringList& keys) {
  QStringList conditions;
  for (const QString& k : keys)
    conditions << QStringLiteral("(%1 = :OLD_%1 or coalesce(%1, :OLD_%1) is null)").arg(k);
  return conditions.join(" and ");
}

UpdateSql updatesFor(const QString& table, const QStringList& columns, const QStringList& keys) {
  return {
      insertSql(table, columns),
      QStringLiteral("update %1 set %2 where %3").arg(table, setList(columns), keyCondition(keys)),
      QStringLiteral("delete from %1 where %2").arg(table, nullSafeKeyCondition(keys))};
}

}  // namespace

QString empresasSelect(bool serverBuild) {
  if (!serverBuild) return QStringLiteral("SELECT * FROM EMPRESAS");
  return "SELECT " + empresasColumns(true).join(", ") + " FROM EMPRESAS";
}

QStringList empresasColumns(bool serverBuild) {
  return serverBuild ? empresasColumnsUpTo("SERVERNAME") : empresas().columnNames();
}

UpdateSql empresasUpdates(bool serverBuild) {
  const QStringList columns =
      serverBuild ? empresasColumnsUpTo("GESVENDAS") : empresas().columnNames();
  return updatesFor("EMPRESAS", columns, {"EMPNRO"});
}

UpdateSql paramutilUpdates() {
  return updatesFor("PARAMUTIL", paramutil().columnNames(),
                    {"COMP_NAME", "UTIL", "EMPNRO", "APLICACAO"});
}

UpdateSql versaolocalUpdates() {
  return updatesFor("VERSAOLOCAL", versaolocal().columnNames(), {"COMP_NAME", "DESC_PROG"});
}

namespace {

// The company servers' columns, widened to 40.
QStringList alteredEmpresasColumns() {
  QStringList columns;
  for (const CompanyDatabase& database : kCompanyDatabases)
    columns << QString::fromLatin1(database.serverColumn);
  return columns;
}

const QStringList kAlteredEmpresasColumns = alteredEmpresasColumns();

}  // namespace

QString alterEmpresas(const Dialect& dialect) {
  QStringList statements;
  for (const QString& column : kAlteredEmpresasColumns)
    statements << dialect.alterColumnToVarchar("EMPRESAS", column, 40);
  return dialect.batch(statements);
}

QString createEmpresasKeyIndex() {
  return QStringLiteral("CREATE INDEX IX_%1_%2 ON %1 (%2)")
      .arg(QLatin1String(kEmpresasKeyTable), QLatin1String(kEmpresasKeyColumn));
}

QString alterEmpresasProbe() {
  return QStringLiteral("SELECT %1 FROM EMPRESAS WHERE 1=0")
      .arg(kAlteredEmpresasColumns.join(", "));
}

}  // namespace qs::central
