#pragma once

#include <QString>
#include <QVector>

#include "schema/StatementSet.h"

namespace qs {

// One upgrade step: step k brings the central schema to "01." followed by k as
// three digits, through its statement sets in order.
struct UpgradeStep {
  int number = 0;
  QVector<StatementSet> sets;

  QString version() const;

  // The nine steps, in ascending order (step k at index k-1).
  static const QVector<UpgradeStep>& all();
  // The step of that number; nullptr outside 1..9.
  static const UpgradeStep* find(int number);
};

// The schema version this menu brings the central database to: the one its
// last upgrade step reaches. The release on the workstation's main form
// (kProgramVersion) is another number and moves separately.
QString schemaVersion();

}  // namespace qs
