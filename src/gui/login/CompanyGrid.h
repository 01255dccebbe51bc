#pragma once

#include <QTableView>

#include "login/CompanyListModel.h"

namespace qs {

class Query;
class RecordIndicatorHeader;

// A table of the company list, one whole row selected. Bound, its current row
// and the query's move together, so choosing a row in the grid makes it the
// current company. Unbound, it only starts on the query's current row and
// leaves the query alone (the lookup dialog decides when to move it). Either
// way the current row is always shown selected and marked by the record
// indicator.
class CompanyGrid : public QTableView {
  Q_OBJECT

 public:
  enum class Binding { Bound, Unbound };

  CompanyGrid(const QString& nameTitle, const QString& numberTitle, Binding binding,
              QWidget* parent = nullptr);

  void setQuery(Query* query);
  Query* query() const { return model_->query(); }
  CompanyListModel* companyModel() const { return model_; }
  // The grid's current row; -1 without one.
  int currentRowIndex() const;
  void selectRow(int row);  // makes `row` current, clamped; -1 clears

 protected:
  // A right-click opens the pop-up menu and nothing else: it moves neither
  // the current row nor the selection.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void followQuery();

  CompanyListModel* model_;
  RecordIndicatorHeader* indicator_;
  Binding binding_;
};

}  // namespace qs
