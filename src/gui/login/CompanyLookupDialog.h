#pragma once

#include <QDialog>

namespace qs {

class CompanyGrid;
class Query;

// The modal lookup over the company list ("Localizar Empresa"). Choosing a
// company makes it the list's current row; cancelling leaves the row as it was.
// In the workstation build Tab walks the grid's cells; the server build's grid
// keeps only its record indicator, so Tab leaves it.
class CompanyLookupDialog : public QDialog {
  Q_OBJECT

 public:
  CompanyLookupDialog(Query& companyList, bool serverBuild, QWidget* parent = nullptr);

  CompanyGrid* grid() const { return grid_; }
  void accept() override;

 private:
  Query& companyList_;
  CompanyGrid* grid_;
};

}  // namespace qs
