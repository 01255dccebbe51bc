/*
 * Holds the column definitions of the central tables: name, type, width and the number of the
 * upgrade step that brought the column. Small helpers make the columns, and one accessor for each
 * table builds its definition on the first call and returns the same object from then on. UTILEMPR
 * is derived from the module catalogue and the upgrade steps, so a change there changes its
 * columns here. Column order matters: CentralQueries cuts the EMPRESAS list at a named column.
 */
#include "schema/CentralTables.h"

#include "modules/ModuleCatalogue.h"
#include "schema/CompanyDatabases.h"
#include "schema/UpgradeStep.h"

namespace qs::central {
namespace {

// `since` is 0 for a column of the first schema, otherwise an upgrade step's number: GESVENDAS
// carries 3 and SERVERNAME 6.
ColumnDef text(const QString& name, int width, int since = 0) {
  return {name, ColumnType::Text, width, since};
}
ColumnDef integer(const QString& name, int since = 0) {
  return {name, ColumnType::Integer, 0, since};
}
ColumnDef of(const QString& name, ColumnType type) { return {name, type, 0, 0}; }

void addTexts(TableDef& table, const QStringList& names, int width) {
  for (const QString& name : names) table.columns.append(text(name, width));
}

// The server build's statements take the columns from EMPNRO up to SERVERNAME for reading and up
// to GESVENDAS for writing. A column inserted ahead of one of these names therefore enters that
// statement too, while one placed after SERVERNAME stays out of both.
TableDef makeEmpresas() {
  TableDef t{QStringLiteral("EMPRESAS"), {}};
  t.columns << integer("EMPNRO") << text("NOME", 40) << text("MORADA1", 30) << text("MORADA2", 30)
            << text("CODPOSTAL", 8) << text("LOCALIDADE", 30) << text("NAIRROFISCAL", 5)
            << text("FREGUESIA", 30) << text("CONCELHO", 30) << text("NIF", 9)
            << text("TELEFONE", 18) << text("TELFAX", 18) << text("EMAIL", 30)
            << text("PATHFOTOSLOGO", 50);
  addTexts(t, {"BANCOS", "ANALITICA", "MOEDAESTRG", "IMOBILIZADO", "ARQUIVO"}, 1);
  t.columns << text("PATHARQUIVO", 70);
  addTexts(t,
           {"BDCONTAB", "BDFACTURA", "BDFINANC", "BDARQUIVO", "BDSTKPROD", "BDSTKMATPRM",
            "BDENCOME", "BDSALARIOS", "BDESPECIF01", "BDESPECIF02"},
           20);
  addTexts(
      t,
      {"BDSIGLACONTAB", "BDSIGLAFACTURA", "BDSIGLAFINANC", "BDSIGLAARQUIVO", "BDSIGLASTKPROD",
       "BDSIGLAMATPRM", "BDSIGLAENCOME", "BDSIGLASALARIOS", "BDSIGLAESPECIF01", "BDSIGLAESPECIF02"},
      3);
  addTexts(t,
           {"BDDESIGNCONTAB", "BDDESIGNFACTURA", "BDDESIGNFINANC", "BDDESIGNARQUIVO",
            "BDDESIGNSTKPROD", "BDDESIGNMATPRM", "BDDESIGNENCOME", "BDDESIGNSALARIOS",
            "BDDESIGNESPECIF01", "BDDESIGNESPECIF02"},
           20);
  t.columns << text("BDGERAL", 20) << integer("CODIGO") << text("DISTRITO", 30)
            << text("BENEFICIARIO", 15) << text("IRC", 20) << of("VALORIRC", ColumnType::Money)
            << of("VOLUMEVENDAS", ColumnType::Money) << of("CAPITALSOCIAL", ColumnType::Money)
            << of("PRCPRIVADONAC", ColumnType::Float) << of("PRCESTRANGEIRO", ColumnType::Float)
            << of("PRCPUBLICO", ColumnType::Float) << text("CONSTITUICAO", 5);
  addTexts(t, {"ASSOCPATRONAL", "ACTIVPRINCIPAL", "NATJURIDICA", "FORMAGESTAO"}, 30);
  t.columns << of("EMPSEXMASC", ColumnType::SmallInt) << of("EMPSEXFEMI", ColumnType::SmallInt)
            << of("MESPROC", ColumnType::SmallInt) << of("ULTPAGAMTO", ColumnType::DateTime)
            << text("SIGLAEMPR", 2) << text("FICTEC", 1) << text("GESVENDAS", 1, 3)
            << text("SERVERNAME", 20, 6);
  // The width matches the 40 to which alterEmpresas widens these same columns; the two must change
  // together.
  for (const CompanyDatabase& database : kCompanyDatabases)
    t.columns << text(database.serverColumn, 40);
  t.columns << text("WEBSITE", 40) << text("CONSERVATORIA", 30) << text("REGISTO", 20);
  return t;
}

// A column as an upgrade step declares it ("integer", "VARCHAR(30)").
ColumnDef declared(const QString& name, const QString& declaredType, int since) {
  // Lower case first, so that either spelling matches. "varchar(30)" has 11 characters: the 8 of
  // "varchar(" are skipped and 11 - 9 = 2 are taken, giving "30".
  const QString type = declaredType.toLower();
  if (type.startsWith(QLatin1String("varchar(")))
    return text(name, type.mid(8, type.size() - 9).toInt(), since);
  Q_ASSERT(type == QLatin1String("int") || type == QLatin1String("integer"));
  return integer(name, since);
}

TableDef makeUtilempr() {
  TableDef t{QStringLiteral("UTILEMPR"), {}};
  t.columns << text("EMPNOME", 40) << integer("EMPRESA") << text("UTIL", 10);
  // The modules of the first schema have LEFT, HINT and flag from the start.
  for (const Module* m : ModuleCatalogue::inColumnOrder()) {
    // A module that came later is left to the loop over the upgrade steps, which puts its columns
    // after those of the first schema.
    if (m->columnsSince != 0) continue;
    t.columns << integer(m->leftColumn()) << text(m->hintColumn(), m->hintWidth)
              << text(m->flagColumn(), 1);
  }
  // Then the columns the upgrade steps add, in the order they add them.
  for (const UpgradeStep& step : UpgradeStep::all())
    for (const StatementSet& set : step.sets)
      for (const SchemaChange& change : set.changes)
        if (change.kind == SchemaChange::Kind::AddColumn && change.table == t.name)
          t.columns << declared(change.column, change.declaredType, step.number);
  return t;
}

}  // namespace

// The static is built once, even with several threads calling, and the reference stays valid until
// the program ends.
const TableDef& empresas() {
  static const TableDef table = makeEmpresas();
  return table;
}

// Building this walks UpgradeStep::all(), so the steps must not call utilempr() while they are
// being made: entering a static's initialisation again is undefined.
const TableDef& utilempr() {
  static const TableDef table = makeUtilempr();
  return table;
}

const TableDef& utilpassword() {
  static const TableDef table{
      QStringLiteral("UTILPASSWORD"),
      {text("UTIL", 15), integer("EMPRESA"), text("BDUSERNAME", 25), text("BDPASSWORD", 25)}};
  return table;
}

// paramutilUpdates() writes all of these columns and finds the row by the first four, so renaming
// one of those means changing its key list as well.
const TableDef& paramutil() {
  static const TableDef table{
      QStringLiteral("PARAMUTIL"),
      {text("COMP_NAME", 30), text("UTIL", 10), integer("EMPNRO"), text("APLICACAO", 40),
       text("ANO", 4), of("DATA", ColumnType::DateTime), text("PASSWOR", 15)}};
  return table;
}

const TableDef& versao() {
  static const TableDef table{QStringLiteral("VERSAO"),
                              {text("DESC_PROG", 5), of("DATAHORA", ColumnType::DateTime),
                               text("SERVIDOR", 40), text("VERSAO", 5)}};
  return table;
}

// The columns of VERSAO with the computer's name in front; versaolocalUpdates() uses COMP_NAME and
// DESC_PROG together as the key.
const TableDef& versaolocal() {
  static const TableDef table{
      QStringLiteral("VERSAOLOCAL"),
      {text("COMP_NAME", 30), text("DESC_PROG", 5), of("DATAHORA", ColumnType::DateTime),
       text("SERVIDOR", 40), text("VERSAO", 5)}};
  return table;
}

const TableDef& actualVersao() {
  static const TableDef table{QStringLiteral("ACTUAL_VERSAO"),
                              {integer("EMPRESA"), text("PROGRAMA", 10), text("VERSAO", 6),
                               of("DATULTACT", ColumnType::DateTime)}};
  return table;
}

// The pointers lead to the accessors' own statics, so the caller must not delete them.
QVector<const TableDef*> allTables() {
  return {&empresas(), &utilempr(),    &utilpassword(), &paramutil(),
          &versao(),   &versaolocal(), &actualVersao()};
}

}  // namespace qs::central
