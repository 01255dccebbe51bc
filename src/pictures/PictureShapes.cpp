/*
 * Shared helpers that make a blank transparent pixmap and trace an arrow outline.
 */
#include "pictures/PictureShapes.h"

namespace qs::PictureShapes {

QPixmap transparent(QSize size) {
  QPixmap pixmap(size);
  // A new QPixmap has undefined contents until it is filled.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QPainterPath rightArrow(qreal left, qreal neck, qreal tip, qreal shaftTop, qreal shaftBottom,
                        qreal headTop, qreal headBottom) {
  QPainterPath arrow;
  arrow.moveTo(left, shaftTop);
  arrow.lineTo(neck, shaftTop);
  arrow.lineTo(neck, headTop);
  // With headTop 2 and headBottom 10 the point is at y 6.
  arrow.lineTo(tip, (headTop + headBottom) / 2);
  arrow.lineTo(neck, headBottom);
  arrow.lineTo(neck, shaftBottom);
  arrow.lineTo(left, shaftBottom);
  arrow.closeSubpath();
  return arrow;
}

}  // namespace qs::PictureShapes
