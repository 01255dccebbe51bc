#include "DemoRows.h"

#include <QDateTime>

#include "CentralSchema.h"
#include "SampleRows.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"

namespace qs {

namespace {

// At "01.000" UTILEMPR has no TOP columns; the upgrade adds them and puts
// every button at TOP 25, and adds 4 to every LEFT. So the demo lays each
// user's buttons out in one row, 40 pixels apart (the buttons' width), which
// after the upgrade starts at 10 like the form's own design.
QVector<SampleRows::Row> laidOutForFirstSchema(QVector<SampleRows::Row> rows) {
  for (SampleRows::Row& row : rows) {
    int left = 6;
    for (const Module* module : ModuleCatalogue::inColumnOrder()) {
      if (module->columnsSince != 0) continue;
      if (row.value(module->flagColumn()).toString() != QLatin1String("S")) continue;
      row.insert(module->leftColumn(), left);
      // The form's own hint, as far as the column holds it.
      row.insert(module->hintColumn(), module->designHint.left(module->hintWidth));
      left += 40;
    }
  }
  return rows;
}

// Every module published at one version, so that each button goes through an
// update at its first click.
QVector<SampleRows::Row> everyModulePublished() {
  QVector<SampleRows::Row> rows;
  const QDateTime when(QDate(2026, 12, 1), QTime(9, 0));
  for (const Module& module : ModuleCatalogue::all())
    rows << SampleRows::Row{{"DESC_PROG", module.updateCode},
                            {"DATAHORA", when},
                            {"SERVIDOR", QString::fromLatin1(DemoRows::kShare)},
                            {"VERSAO", QString::fromLatin1(DemoRows::kPublishedVersion)}};
  return rows;
}

}  // namespace

void DemoRows::create(Connection& connection) {
  CentralSchema::create(connection, 0, true);
  Transaction transaction(connection);
  SampleRows::insert(connection, central::empresas(), SampleRows::empresas());
  SampleRows::insert(connection, central::utilempr(),
                     laidOutForFirstSchema(SampleRows::utilempr()));
  SampleRows::insert(connection, central::utilpassword(), SampleRows::utilpassword());
  SampleRows::insert(connection, central::versao(), everyModulePublished());
  transaction.commit();
}

bool DemoRows::grantBackup(Connection& connection) {
  Query probe(connection, QStringLiteral("SELECT * FROM UTILEMPR WHERE 1=0"));
  probe.open();
  if (probe.columnIndex(QStringLiteral("COPIAS")) < 0 ||
      probe.columnIndex(QStringLiteral("PATHCOPIAS")) < 0)
    return false;
  probe.close();

  Transaction transaction(connection);
  for (const SampleRows::Row& row : SampleRows::utilempr()) {
    if (row.value("COPIAS").toString() != QLatin1String("S")) continue;
    connection.execute(QStringLiteral("UPDATE UTILEMPR SET COPIAS = 'S', PATHCOPIAS = :Path "
                                      "WHERE UTIL = :WUtil AND EMPRESA = :WEmpresa"),
                       {{"Path", row.value("PATHCOPIAS")},
                        {"WUtil", row.value("UTIL")},
                        {"WEmpresa", row.value("EMPRESA")}});
  }
  transaction.commit();
  return true;
}

}  // namespace qs
