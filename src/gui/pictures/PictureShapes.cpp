/*
 * Stateless drawing helpers: two build and return a new value, two paint through the caller's
 * painter.
 */
#include "pictures/PictureShapes.h"

#include <QPainter>
#include <algorithm>

namespace qs::PictureShapes {

QPixmap transparent(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPainterPath rightArrow(qreal left, qreal neck, qreal tip, qreal shaftTop, qreal shaftBottom,
                        qreal headTop, qreal headBottom) {
  QPainterPath arrow;
  arrow.moveTo(left, shaftTop);
  arrow.lineTo(neck, shaftTop);
  arrow.lineTo(neck, headTop);
  arrow.lineTo(tip, (headTop + headBottom) / 2);
  arrow.lineTo(neck, headBottom);
  arrow.lineTo(neck, shaftBottom);
  arrow.lineTo(left, shaftBottom);
  arrow.closeSubpath();
  return arrow;
}

void fillOnOneThread(QPainter& p, const QRect& rect, const QBrush& brush) {
  constexpr int kBand = 64;
  // QRect::bottom() is the last row inside the rectangle, hence the + 1: 100 rows from row 0 give
  // bands of 64 and 36.
  for (int y = rect.top(); y <= rect.bottom(); y += kBand)
    p.fillRect(QRect(rect.left(), y, rect.width(), std::min(kBand, rect.bottom() + 1 - y)), brush);
}

void diagonalLines(QPainter& p, QSize size) {
  const int w = size.width(), h = size.height();
  p.setPen(QColor(205, 220, 238));
  // Starting at -h lets the lines that begin left of the picture cover its upper-left part.
  for (int x = -h; x < w; x += 14) p.drawLine(x, h, x + h, 0);
}

}  // namespace qs::PictureShapes
