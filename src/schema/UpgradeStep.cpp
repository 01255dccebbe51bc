/*
 * Builds the fixed list of nine upgrade steps that bring UTILEMPR and EMPRESAS up to date. A step
 * holds one or two named statement sets; where there are two, the set that adds columns stands
 * before the set that gives values, because a value can only go into a column that exists. The
 * list is made once, on first use, and then shared by reference. Lookup by number relies on the
 * steps standing in the order 1 to 9.
 */
#include "schema/UpgradeStep.h"

#include "schema/ModuleColumns.h"
#include "schema/SchemaVersion.h"

namespace qs {
namespace {

using C = SchemaChange;

const QString kUtil = QStringLiteral("UTILEMPR");
const QString kEmp = QStringLiteral("EMPRESAS");

C add(const QString& table, const QString& column, const QString& type) {
  return C::addColumn(table, column, type);
}
// The expression is SQL text, not a plain value: a text constant brings its own quotes ('N', or ''
// for an empty text), while 25 or LEFT...+4 goes in bare.
C set(const QString& table, const QString& column, const QString& expression) {
  return C::setValue(table, column, expression);
}

// The eighteen modules of step 2, whose LEFT columns move 4 to the right and
// whose TOP columns step 2 adds.
QStringList stepTwoWords() { return central::stepTwoTopWords(); }

StatementSet tabelas002() {
  return {"TABELAS_VERSAO_002",
          {add(kUtil, "LEFTGESTVENDAS", "integer"), add(kUtil, "HINTGESTVENDAS", "varchar(30)"),
           add(kUtil, "GESTVENDAS", "varchar(1)")},
          {}};
}

StatementSet tabelas003() {
  StatementSet s{
      "TABELAS_VERSAO_003",
      {add(kUtil, "LEFTESTAMPARIAS", "INT"), add(kUtil, "HINTESTAMPARIAS", "VARCHAR(30)"),
       add(kUtil, "ESTAMPARIAS", "VARCHAR(1)"), add(kUtil, "LEFTMANUTPREV", "INT"),
       add(kUtil, "HINTMANUTPREV", "VARCHAR(30)"), add(kUtil, "MANUTPREV", "VARCHAR(1)")},
      {}};
  // With the eighteen words the set comes to 6 + 18 + 1 = 25 changes, MINI_MENU being the last.
  for (const QString& word : stepTwoWords()) s.changes << add(kUtil, "TOP" + word, "INT");
  s.changes << add(kUtil, "MINI_MENU", "VARCHAR(1)");
  return s;
}

// The LEFT change is relative: a button at 100 goes to 104, and a second run would take it to 108.
// The set therefore has to run once per database.
StatementSet up003() {
  StatementSet s{"UP_VERSAO_003", {}, {}};
  // NULL + 4 is NULL on every engine, so a LEFT column without a value keeps none.
  for (const QString& word : stepTwoWords())
    s.changes << set(kUtil, "LEFT" + word, "LEFT" + word + "+4");
  for (const QString& word : stepTwoWords()) s.changes << set(kUtil, "TOP" + word, "25");
  // GESTVENDAS comes from step 1, the other two from this step's own first set, so step 1 has to
  // be done before.
  for (const char* flag : {"GESTVENDAS", "ESTAMPARIAS", "MANUTPREV"})
    s.changes << set(kUtil, flag, "'N'");
  s.changes << set(kUtil, "MINI_MENU", "'N'");
  return s;
}

// The column is spelt GESVENDAS here, in EMPRESAS, but GESTVENDAS in UTILEMPR; they are two
// different columns.
StatementSet tabelas004() {
  return {"TABELAS_VERSAO_004", {add(kEmp, "GESVENDAS", "VARCHAR(1)")}, {}};
}

// The statement is handed over whole instead of being put together from its parts, so the table
// and column named beside it must agree with its text.
StatementSet up004() {
  return {"UP_VERSAO_004",
          {C::verbatim(kEmp, "GESVENDAS", QStringLiteral("UPDATE EMPRESAS SET GESVENDAS='N'"))},
          {}};
}

StatementSet tabelas005() {
  return {"TABELAS_VERSAO_005",
          {add(kUtil, "LEFTPOS", "integer"), add(kUtil, "HINTPOS", "varchar(30)"),
           add(kUtil, "POS", "varchar(1)"), add(kUtil, "TOPPOS", "INT")},
          {}};
}

StatementSet up005() {
  return {"UP_VERSAO_005",
          {set(kUtil, "LEFTPOS", "4"), set(kUtil, "HINTPOS", "''"), set(kUtil, "TOPPOS", "25"),
           set(kUtil, "POS", "'N'")},
          {}};
}

// Step 5 has no second set, so it gives these columns no values.
StatementSet tabelas006() {
  return {"TABELAS_VERSAO_006",
          {add(kUtil, "LEFTGRAFICAS", "integer"), add(kUtil, "HINTGRAFICAS", "varchar(30)"),
           add(kUtil, "GRAFICAS", "varchar(1)"), add(kUtil, "TOPGRAFICAS", "INT")},
          {}};
}

StatementSet tabelas007() {
  return {"TABELAS_VERSAO_007",
          {add(kUtil, "COPIAS", "varchar(1)"), add(kUtil, "PATHCOPIAS", "varchar(50)"),
           add(kEmp, "SERVERNAME", "varchar(20)")},
          {}};
}

StatementSet up007() {
  StatementSet s{"UP_VERSAO_007",
                 {set(kUtil, "COPIAS", "'N'"), set(kUtil, "PATHCOPIAS", "''"),
                  set(kEmp, "SERVERNAME", "'SERVIDOR'")},
                 {}};
  // Emptied so that alias provisioning fills each from its BD... column again.
  for (const char* column : {"BDDESIGNCONTAB", "BDDESIGNFACTURA", "BDDESIGNSALARIOS",
                             "BDDESIGNESPECIF01", "BDDESIGNESPECIF02"})
    s.changes << set(kEmp, column, "''");
  return s;
}

// Not the SERVERNAME of step 6: that one is in EMPRESAS and holds 20 characters, this one is in
// UTILEMPR and holds 26.
StatementSet tabelas008() {
  return {"TABELAS_VERSAO_008", {add(kUtil, "SERVERNAME", "varchar(26)")}, {}};
}

// The last member names the statement's parameter, without the colon. Its value is not known here
// and must be supplied when the statement runs.
StatementSet up008() {
  return {
      "UP_VERSAO_008",
      {C::verbatim(kUtil, "SERVERNAME", QStringLiteral("UPDATE UTILEMPR SET SERVERNAME=:WServer"))},
      QStringLiteral("WServer")};
}

StatementSet tabelas009() {
  return {"TABELAS_VERSAO_009",
          {add(kUtil, "LEFTDISPLAYS", "integer"), add(kUtil, "HINTDISPLAYS", "varchar(30)"),
           add(kUtil, "DISPLAYS", "varchar(1)"), add(kUtil, "TOPDISPLAYS", "integer")},
          {}};
}

StatementSet up009() {
  return {"UP_VERSAO_009",
          {set(kUtil, "LEFTDISPLAYS", "8"), set(kUtil, "TOPDISPLAYS", "25"),
           set(kUtil, "DISPLAYS", "'N'"), set(kUtil, "HINTDISPLAYS", "''")},
          {}};
}

// CACHECOIS gets its 'N' together with the column itself, so the step does without a second set;
// the other three columns are added without a value.
StatementSet tabelas010() {
  return {
      "TABELAS_VERSAO_010",
      {C::addColumn(kUtil, "CACHECOIS", "varchar(1)", "'N'"), add(kUtil, "LEFTCACHECOIS", "int"),
       add(kUtil, "TOPCACHECOIS", "int"), add(kUtil, "HINTCACHECOIS", "varchar(30)")},
      {}};
}

// A step's number is its position plus one, which find() depends on. The set names run one ahead:
// step 1 holds TABELAS_VERSAO_002 and step 9 holds TABELAS_VERSAO_010. A new step goes at the end.
QVector<UpgradeStep> makeSteps() {
  return {
      {1, {tabelas002()}},          {2, {tabelas003(), up003()}}, {3, {tabelas004(), up004()}},
      {4, {tabelas005(), up005()}}, {5, {tabelas006()}},          {6, {tabelas007(), up007()}},
      {7, {tabelas008(), up008()}}, {8, {tabelas009(), up009()}}, {9, {tabelas010()}},
  };
}

}  // namespace

// Worked out from the step number and not from the set names, so step 1 asks for minor 1 although
// its set is named 002.
QString UpgradeStep::version() const { return SchemaVersion::forMinor(number); }

const QVector<UpgradeStep>& UpgradeStep::all() {
  // A function-local static is built at the first call and lives until the program ends, so the
  // pointers that find() returns into it stay valid.
  static const QVector<UpgradeStep> steps = makeSteps();
  return steps;
}

const UpgradeStep* UpgradeStep::find(int number) {
  const auto& steps = all();
  // Numbers outside the list give null: 0 and 10 do, while 9 gives steps[8], the last one.
  if (number < 1 || number > steps.size()) return nullptr;
  return &steps[number - 1];
}

}  // namespace qs
