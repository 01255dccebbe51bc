#include "widgets/ColumnTitleHeader.h"

namespace qs {

ColumnTitleHeader::ColumnTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // As the header a table view makes for itself.
  setSectionsClickable(true);
  setHighlightSections(true);
}

QRegion ColumnTitleHeader::visualRegionForSelection(const QItemSelection& selection) const {
  if (!highlightSections()) return QRegion();
  return QHeaderView::visualRegionForSelection(selection);
}

}  // namespace qs
