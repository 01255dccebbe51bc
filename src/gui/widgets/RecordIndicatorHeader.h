#pragma once

#include <QHeaderView>

namespace qs {

// A grid's row header as a record indicator: an arrow in the section of the
// current row, nothing in the others.
class RecordIndicatorHeader : public QHeaderView {
  Q_OBJECT

 public:
  explicit RecordIndicatorHeader(QWidget* parent = nullptr);

  void setCurrentRow(int row);  // -1: no row is marked
  int currentRow() const { return currentRow_; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  int currentRow_ = -1;
};

}  // namespace qs
