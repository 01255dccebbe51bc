#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

namespace qs {

class Query;

// What one company row of UTILEMPR makes of the module buttons: which are
// shown, where and with which hint, and whether the backup button is shown.
struct CompanyLayout {
  struct Placement {
    int button = -1;  // index in ModuleCatalogue::inLayoutOrder()
    QPoint pos;       // in Panel2; NULL columns read as 0
    QString hint;     // replaces the design hint, even when empty
  };

  int companyNumber = 0;     // EMPRESA of the row; 0 without a current row
  QVector<Placement> shown;  // in the order of ModuleCatalogue::inLayoutOrder()
  bool backupVisible = false;

  // The layout of the list's current row. A flag shows its button only when
  // it is exactly "S"; without a current row nothing is shown.
  static CompanyLayout fromCurrentRow(const Query& companyList);
};

}  // namespace qs
