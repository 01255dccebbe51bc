#include "widgets/RecordIndicatorHeader.h"

#include <QPainter>
#include <QPolygon>

namespace qs {

RecordIndicatorHeader::RecordIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

void RecordIndicatorHeader::setCurrentRow(int row) {
  if (row == currentRow_) return;
  const int old = currentRow_;
  currentRow_ = row;
  // Only the sections that lose and gain the arrow change; a section that is
  // no longer there has nothing to repaint.
  updateSection(old);
  updateSection(row);
}

void RecordIndicatorHeader::paintSection(QPainter* painter, const QRect& rect,
                                         int logicalIndex) const {
  // The section's own painting leaves the painter clipped to the room for
  // its text, which a narrow indicator section does not have.
  painter->save();
  QHeaderView::paintSection(painter, rect, logicalIndex);
  painter->restore();
  if (logicalIndex != currentRow_ || rect.width() < 4 || rect.height() < 4) return;
  // A solid arrow pointing at the row, as large as the section allows.
  const int half = std::min(rect.height() / 2 - 2, rect.width() / 2);
  const QPoint centre = rect.center();
  const int left = centre.x() - half / 2;
  const QPolygon arrow{QPoint(left, centre.y() - half), QPoint(left + half, centre.y()),
                       QPoint(left, centre.y() + half)};
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(palette().color(QPalette::WindowText));
  painter->drawPolygon(arrow);
  painter->restore();
}

}  // namespace qs
