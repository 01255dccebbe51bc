/*
 * Turns the current row of the company list into the set of module buttons to show. It walks the
 * modules in layout order, keeps those whose flag is set and copies their position and hint.
 */
#include "login/CompanyLayout.h"

#include "db/Query.h"
#include "modules/ModuleCatalogue.h"

namespace qs {

CompanyLayout CompanyLayout::fromCurrentRow(const Query& companyList) {
  CompanyLayout layout;
  // A closed or empty list has no columns to read: every flag is empty then.
  if (!companyList.isOpen() || !companyList.hasCurrentRow()) return layout;

  const QString yes = QStringLiteral("S");
  layout.companyNumber = companyList.integer(QStringLiteral("EMPRESA"));
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  for (int i = 0; i < modules.size(); ++i) {
    const Module& b = *modules[i];
    if (companyList.text(b.flagColumn()) != yes) continue;
    // The index i counts from 0 while layoutOrder counts from 1: BotReport, with layoutOrder 4, is
    // stored as button 3.
    layout.shown.push_back(
        {i, QPoint(companyList.integer(b.leftColumn()), companyList.integer(b.topColumn())),
         companyList.text(b.hintColumn())});
  }
  layout.backupVisible = companyList.text(QStringLiteral("COPIAS")) == yes;
  return layout;
}

}  // namespace qs
