/*
 * Describes the tables of the central database as TableDef values, each built on the first call of
 * its accessor and shared by later callers. Small helpers form the columns from name, type, width
 * and the upgrade step that adds them, 0 standing for a column there from the start. The makers
 * append them in table order, UTILEMPR drawing on moduleColumns() for its module words.
 * SchemaModule creates ACTUAL_VERSAO from its description and finds column widths through
 * allTables().
 */
#include "schema/CentralTables.h"

#include "schema/ModuleColumns.h"

namespace qs::central {
namespace {

ColumnDef text(const QString& name, int width, int since = 0) {
  return {name, ColumnType::Text, width, since};
}
ColumnDef integer(const QString& name, int since = 0) {
  return {name, ColumnType::Integer, 0, since};
}
// Width 0 means no width: fitToColumn in SchemaModule cuts only for text columns whose width is
// above 0, so a text column made here would let values through uncut.
ColumnDef of(const QString& name, ColumnType type) { return {name, type, 0, 0}; }

void addTexts(TableDef& table, const QStringList& names, int width) {
  for (const QString& name : names) table.columns.append(text(name, width));
}

TableDef makeEmpresas() {
  TableDef t{QStringLiteral("EMPRESAS"), {}};
  t.columns << integer("EMPNRO") << text("NOME", 40) << text("MORADA1", 30)
            << text("MORADA2", 30) << text("CODPOSTAL", 8) << text("LOCALIDADE", 30)
            << text("NAIRROFISCAL", 5) << text("FREGUESIA", 30) << text("CONCELHO", 30)
            << text("NIF", 9) << text("TELEFONE", 18) << text("TELFAX", 18)
            << text("EMAIL", 30) << text("PATHFOTOSLOGO", 50);
  addTexts(t, {"BANCOS", "ANALITICA", "MOEDAESTRG", "IMOBILIZADO", "ARQUIVO"}, 1);
  t.columns << text("PATHARQUIVO", 70);
  addTexts(t,
           {"BDCONTAB", "BDFACTURA", "BDFINANC", "BDARQUIVO", "BDSTKPROD", "BDSTKMATPRM",
            "BDENCOME", "BDSALARIOS", "BDESPECIF01", "BDESPECIF02"},
           20);
  // This list and the next run parallel to the one above, position by position, but their names
  // can't be derived from it: BDSTKMATPRM pairs with BDSIGLAMATPRM and BDDESIGNMATPRM, without
  // STK.
  addTexts(t,
           {"BDSIGLACONTAB", "BDSIGLAFACTURA", "BDSIGLAFINANC", "BDSIGLAARQUIVO",
            "BDSIGLASTKPROD", "BDSIGLAMATPRM", "BDSIGLAENCOME", "BDSIGLASALARIOS",
            "BDSIGLAESPECIF01", "BDSIGLAESPECIF02"},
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
  // GESVENDAS and SERVERNAME carry steps 3 and 6 yet stand before columns with step 0, so position
  // in this table doesn't tell when a column was added.
  t.columns << of("EMPSEXMASC", ColumnType::SmallInt) << of("EMPSEXFEMI", ColumnType::SmallInt)
            << of("MESPROC", ColumnType::SmallInt) << of("ULTPAGAMTO", ColumnType::DateTime)
            << text("SIGLAEMPR", 2) << text("FICTEC", 1) << text("GESVENDAS", 1, 3)
            << text("SERVERNAME", 20, 6);
  addTexts(t, {"MTBDCONTAB", "MTBDFACTURA", "MTBDSALARIOS", "MTBDESPECIF01", "MTBDESPECIF02"},
           40);
  t.columns << text("WEBSITE", 40) << text("CONSERVATORIA", 30) << text("REGISTO", 20);
  return t;
}

TableDef makeUtilempr() {
  TableDef t{QStringLiteral("UTILEMPR"), {}};
  t.columns << text("EMPNOME", 40) << integer("EMPRESA") << text("UTIL", 10);
  // The first fifteen modules have LEFT, HINT and flag from the start.
  for (const ModuleColumns& m : moduleColumns()) {
    // The seven later modules are appended by hand below; without this skip GESTVENDAS, which has
    // step 1, would get its LEFT, HINT and flag columns twice.
    if (m.leftHintFlagSince != 0) continue;
    t.columns << integer("LEFT" + m.word) << text("HINT" + m.word, m.hintWidth)
              << text(m.word, 1);
  }
  // Then the columns of the upgrade steps, in the order the steps add them.
  t.columns << integer("LEFTGESTVENDAS", 1) << text("HINTGESTVENDAS", 30, 1)
            << text("GESTVENDAS", 1, 1);
  t.columns << integer("LEFTESTAMPARIAS", 2) << text("HINTESTAMPARIAS", 30, 2)
            << text("ESTAMPARIAS", 1, 2) << integer("LEFTMANUTPREV", 2)
            << text("HINTMANUTPREV", 30, 2) << text("MANUTPREV", 1, 2);
  // Eighteen TOP columns in a row, from TOPMODULOBASE to TOPMANUTPREV, all with step 2, even for
  // GESTVENDAS, whose other columns have step 1. POS and the modules after it bring TOP along in
  // their own step.
  for (const QString& word : stepTwoTopWords()) t.columns << integer("TOP" + word, 2);
  t.columns << text("MINI_MENU", 1, 2);
  t.columns << integer("LEFTPOS", 4) << text("HINTPOS", 30, 4) << text("POS", 1, 4)
            << integer("TOPPOS", 4);
  t.columns << integer("LEFTGRAFICAS", 5) << text("HINTGRAFICAS", 30, 5)
            << text("GRAFICAS", 1, 5) << integer("TOPGRAFICAS", 5);
  t.columns << text("COPIAS", 1, 6) << text("PATHCOPIAS", 50, 6);
  // 26 wide here against 20 in EMPRESAS: fitToColumn would cut a 40-character server name to 26
  // for this column and to 20 for that one.
  t.columns << text("SERVERNAME", 26, 7);
  t.columns << integer("LEFTDISPLAYS", 8) << text("HINTDISPLAYS", 30, 8)
            << text("DISPLAYS", 1, 8) << integer("TOPDISPLAYS", 8);
  // Step 9 has the flag first and HINT last, unlike the LEFT, HINT, flag, TOP of steps 4, 5 and 8.
  t.columns << text("CACHECOIS", 1, 9) << integer("LEFTCACHECOIS", 9)
            << integer("TOPCACHECOIS", 9) << text("HINTCACHECOIS", 30, 9);
  return t;
}

}  // namespace

const TableDef& empresas() {
  static const TableDef table = makeEmpresas();
  return table;
}

const TableDef& utilempr() {
  static const TableDef table = makeUtilempr();
  return table;
}

const TableDef& utilpassword() {
  static const TableDef table{QStringLiteral("UTILPASSWORD"),
                              {text("UTIL", 15), integer("EMPRESA"), text("BDUSERNAME", 25),
                               text("BDPASSWORD", 25)}};
  return table;
}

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

const TableDef& versaolocal() {
  static const TableDef table{
      QStringLiteral("VERSAOLOCAL"),
      {text("COMP_NAME", 30), text("DESC_PROG", 5), of("DATAHORA", ColumnType::DateTime),
       text("SERVIDOR", 40), text("VERSAO", 5)}};
  return table;
}

// VERSAO is 6 wide, just enough for the "01.000" that SchemaModule inserts; readStoredVersion also
// cuts to 6, so a longer version needs both changed.
const TableDef& actualVersao() {
  static const TableDef table{QStringLiteral("ACTUAL_VERSAO"),
                              {integer("EMPRESA"), text("PROGRAMA", 10), text("VERSAO", 6),
                               of("DATULTACT", ColumnType::DateTime)}};
  return table;
}

// The pointers stay valid until the program ends, since they refer to function-local statics. A
// table left out here is not found by fitToColumn, which then passes the value on uncut.
QVector<const TableDef*> allTables() {
  return {&empresas(), &utilempr(), &utilpassword(), &paramutil(),
          &versao(),   &versaolocal(), &actualVersao()};
}

}  // namespace qs::central
