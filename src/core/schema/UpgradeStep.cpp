#include "schema/UpgradeStep.h"

#include "modules/ModuleCatalogue.h"
#include "schema/CompanyDatabases.h"
#include "schema/SchemaVersion.h"

namespace qs {
namespace {

using C = SchemaChange;

const QString kUtil = QStringLiteral("UTILEMPR");
const QString kEmp = QStringLiteral("EMPRESAS");

C add(const QString& table, const QString& column, const QString& type) {
  return C::addColumn(table, column, type);
}
C set(const QString& table, const QString& column, const QString& expression) {
  return C::setValue(table, column, expression);
}

// The modules whose LEFT, HINT and flag columns step `step` adds, and those
// whose TOP column it adds, in UTILEMPR's column order. The module catalogue
// says which step adds which columns; the steps below only spell the types as
// their statements always have.
QVector<const Module*> columnsAddedBy(int step) {
  QVector<const Module*> modules;
  for (const Module* m : ModuleCatalogue::inColumnOrder())
    if (m->columnsSince == step) modules << m;
  return modules;
}

QVector<const Module*> topAddedBy(int step) {
  QVector<const Module*> modules;
  for (const Module* m : ModuleCatalogue::inColumnOrder())
    if (m->topSince == step) modules << m;
  return modules;
}

// LEFT, HINT and the flag, and TOP where the same step adds it, of every
// module whose columns the step adds.
void addModuleColumns(StatementSet& s, int step, const QString& leftType, const QString& hintType,
                      const QString& flagType, const QString& topType = {}) {
  for (const Module* m : columnsAddedBy(step)) {
    s.changes << add(kUtil, m->leftColumn(), leftType) << add(kUtil, m->hintColumn(), hintType)
              << add(kUtil, m->flagColumn(), flagType);
    if (!topType.isEmpty() && m->topSince == step) s.changes << add(kUtil, m->topColumn(), topType);
  }
}

StatementSet tabelas002() {
  StatementSet s{"TABELAS_VERSAO_002", {}, {}};
  addModuleColumns(s, 1, "integer", "varchar(30)", "varchar(1)");
  return s;
}

StatementSet tabelas003() {
  StatementSet s{"TABELAS_VERSAO_003", {}, {}};
  addModuleColumns(s, 2, "INT", "VARCHAR(30)", "VARCHAR(1)");
  for (const Module* m : topAddedBy(2)) s.changes << add(kUtil, m->topColumn(), "INT");
  s.changes << add(kUtil, "MINI_MENU", "VARCHAR(1)");
  return s;
}

StatementSet up003() {
  StatementSet s{"UP_VERSAO_003", {}, {}};
  // The modules that get their TOP column here move 4 to the right. NULL + 4
  // is NULL on every engine, so a LEFT column without a value keeps none.
  for (const Module* m : topAddedBy(2))
    s.changes << set(kUtil, m->leftColumn(), m->leftColumn() + "+4");
  for (const Module* m : topAddedBy(2)) s.changes << set(kUtil, m->topColumn(), "25");
  // The flags of the modules added since the first schema start switched off.
  for (const Module* m : ModuleCatalogue::inColumnOrder())
    if (m->columnsSince >= 1 && m->columnsSince <= 2)
      s.changes << set(kUtil, m->flagColumn(), "'N'");
  s.changes << set(kUtil, "MINI_MENU", "'N'");
  return s;
}

StatementSet tabelas004() {
  return {"TABELAS_VERSAO_004", {add(kEmp, "GESVENDAS", "VARCHAR(1)")}, {}};
}

StatementSet up004() {
  return {"UP_VERSAO_004",
          {C::verbatim(kEmp, "GESVENDAS", QStringLiteral("UPDATE EMPRESAS SET GESVENDAS='N'"))},
          {}};
}

StatementSet tabelas005() {
  StatementSet s{"TABELAS_VERSAO_005", {}, {}};
  addModuleColumns(s, 4, "integer", "varchar(30)", "varchar(1)", "INT");
  return s;
}

StatementSet up005() {
  StatementSet s{"UP_VERSAO_005", {}, {}};
  for (const Module* m : columnsAddedBy(4))
    s.changes << set(kUtil, m->leftColumn(), "4") << set(kUtil, m->hintColumn(), "''")
              << set(kUtil, m->topColumn(), "25") << set(kUtil, m->flagColumn(), "'N'");
  return s;
}

StatementSet tabelas006() {
  StatementSet s{"TABELAS_VERSAO_006", {}, {}};
  addModuleColumns(s, 5, "integer", "varchar(30)", "varchar(1)", "INT");
  return s;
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
  for (const CompanyDatabase& database : kCompanyDatabases)
    s.changes << set(kEmp, database.databaseColumn, "''");
  return s;
}

StatementSet tabelas008() {
  return {"TABELAS_VERSAO_008", {add(kUtil, "SERVERNAME", "varchar(26)")}, {}};
}

StatementSet up008() {
  return {
      "UP_VERSAO_008",
      {C::verbatim(kUtil, "SERVERNAME", QStringLiteral("UPDATE UTILEMPR SET SERVERNAME=:WServer"))},
      QStringLiteral("WServer")};
}

StatementSet tabelas009() {
  StatementSet s{"TABELAS_VERSAO_009", {}, {}};
  addModuleColumns(s, 8, "integer", "varchar(30)", "varchar(1)", "integer");
  return s;
}

StatementSet up009() {
  StatementSet s{"UP_VERSAO_009", {}, {}};
  for (const Module* m : columnsAddedBy(8))
    s.changes << set(kUtil, m->leftColumn(), "8") << set(kUtil, m->topColumn(), "25")
              << set(kUtil, m->flagColumn(), "'N'") << set(kUtil, m->hintColumn(), "''");
  return s;
}

StatementSet tabelas010() {
  // This step's module comes with its flag first, switched off on every row.
  StatementSet s{"TABELAS_VERSAO_010", {}, {}};
  for (const Module* m : columnsAddedBy(9))
    s.changes << C::addColumn(kUtil, m->flagColumn(), "varchar(1)", "'N'")
              << add(kUtil, m->leftColumn(), "int") << add(kUtil, m->topColumn(), "int")
              << add(kUtil, m->hintColumn(), "varchar(30)");
  return s;
}

QVector<UpgradeStep> makeSteps() {
  return {
      {1, {tabelas002()}},          {2, {tabelas003(), up003()}}, {3, {tabelas004(), up004()}},
      {4, {tabelas005(), up005()}}, {5, {tabelas006()}},          {6, {tabelas007(), up007()}},
      {7, {tabelas008(), up008()}}, {8, {tabelas009(), up009()}}, {9, {tabelas010()}},
  };
}

}  // namespace

QString UpgradeStep::version() const { return SchemaVersion::forMinor(number); }

QString schemaVersion() { return UpgradeStep::all().back().version(); }

const QVector<UpgradeStep>& UpgradeStep::all() {
  static const QVector<UpgradeStep> steps = makeSteps();
  return steps;
}

const UpgradeStep* UpgradeStep::find(int number) {
  const auto& steps = all();
  if (number < 1 || number > steps.size()) return nullptr;
  return &steps[number - 1];
}

}  // namespace qs
