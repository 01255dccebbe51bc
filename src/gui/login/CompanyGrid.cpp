/*
 * Keeps a table's current row in step with a query's cursor. Row changes in the view pass through
 * the selection model to the indicator and, when bound, on to the query. The query's own moves and
 * model resets come back through followQuery() into selectRow(). Both directions compare rows
 * before moving anything, which ends the loop they would otherwise form.
 */
#include "login/CompanyGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "db/Query.h"
#include "widgets/CachedCellDelegate.h"
#include "widgets/ColumnTitleHeader.h"
#include "widgets/RecordIndicatorHeader.h"

namespace qs {

CompanyGrid::CompanyGrid(const QString& nameTitle, const QString& numberTitle, Binding binding,
                         QWidget* parent)
    : QTableView(parent),
      model_(new CompanyListModel(nameTitle, numberTitle, this)),
      indicator_(new RecordIndicatorHeader(this)),
      binding_(binding) {
  setVerticalHeader(indicator_);
  setHorizontalHeader(new ColumnTitleHeader(this));
  // Installing a model gives the view a new selection model, so the selectionModel() connections
  // below must come after this.
  setModel(model_);
  setItemDelegate(new CachedCellDelegate(this));
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  setEditTriggers(NoEditTriggers);
  setAlternatingRowColors(false);
  setWordWrap(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  verticalHeader()->setFixedWidth(12);  // the row indicator column
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

  connect(model_, &QAbstractItemModel::modelReset, this, &CompanyGrid::followQuery);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            indicator_->setCurrentRow(current.isValid() ? current.row() : -1);
            Query* q = query();
            if (binding_ != Binding::Bound || !q || !current.isValid()) return;
            // When followQuery() brought the grid here the rows already match, and the query is
            // not moved a second time.
            if (current.row() != q->currentRow()) q->setCurrentRow(current.row());
          });
  // A click below the rows or a Ctrl+click takes the selection away while the
  // row stays current; the current row is always shown selected.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndex current = currentIndex();
    // Selecting again re-enters this handler, which then finds the row selected and stops.
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), QModelIndex()))
      selectionModel()->select(current,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
}

void CompanyGrid::setQuery(Query* query) {
  // Without this a replaced query would still move the grid.
  if (Query* old = this->query()) disconnect(old, nullptr, this, nullptr);
  model_->setQuery(query);
  if (query && binding_ == Binding::Bound)
    connect(query, &Query::currentRowChanged, this, &CompanyGrid::followQuery);
  // Unbound, the query's row is taken up only here and on model resets.
  followQuery();
}

int CompanyGrid::currentRowIndex() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void CompanyGrid::selectRow(int row) {
  const int rows = model_->rowCount();
  if (row < 0 || rows == 0) {
    selectionModel()->clear();
    return;
  }
  // With 5 rows, row 7 becomes 4; a bound grid then moves its query to 4 as well.
  row = std::min(row, rows - 1);
  if (row == currentRowIndex()) return;
  const QModelIndex index = model_->index(row, 0);
  selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

void CompanyGrid::mousePressEvent(QMouseEvent* event) {
  // The base class never sees the press, so it cannot change the selection; the menu arrives as a
  // separate context menu event.
  if (event->button() == Qt::RightButton) return event->accept();
  QTableView::mousePressEvent(event);
}

void CompanyGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->accept();
  QTableView::mouseReleaseEvent(event);
}

void CompanyGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->accept();
  QTableView::mouseDoubleClickEvent(event);
}

void CompanyGrid::followQuery() {
  Query* q = query();
  // A missing or closed query gives -1, which clears the selection.
  selectRow(q && q->isOpen() ? q->currentRow() : -1);
  // New rows leave no current row behind them, and say nothing of it.
  indicator_->setCurrentRow(currentRowIndex());
}

}  // namespace qs
