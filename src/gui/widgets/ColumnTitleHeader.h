#pragma once

#include <QHeaderView>

namespace qs {

// A grid's column titles. With highlighting off a title looks the same
// whatever rows are selected, so a move of the selection repaints none of
// them (a plain header repaints every title the selection spans).
class ColumnTitleHeader : public QHeaderView {
  Q_OBJECT

 public:
  // Clickable and highlighting, as the header a table view makes itself.
  explicit ColumnTitleHeader(QWidget* parent = nullptr);

 protected:
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
};

}  // namespace qs
