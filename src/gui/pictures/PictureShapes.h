#pragma once

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPixmap>

class QPainter;

namespace qs {

// What the drawings of the forms' pictures share.
namespace PictureShapes {

// A picture of that size with nothing in it yet.
QPixmap transparent(QSize size);

// An arrow pointing right: a shaft from `left` to `neck` between `shaftTop`
// and `shaftBottom`, then a head from `headTop` to `headBottom` whose point,
// at `tip`, lies halfway between them.
QPainterPath rightArrow(qreal left, qreal neck, qreal tip, qreal shaftTop, qreal shaftBottom,
                        qreal headTop, qreal headBottom);

// Fills `rect` with `brush` in bands of 64 rows. Qt hands a fill of more than
// about 96 rows to its thread pool, whose threads, started at the first such
// fill, cost more than a background drawn once takes on one thread. A
// gradient is laid out in the picture's coordinates, so the bands join
// without a seam.
void fillOnOneThread(QPainter& p, const QRect& rect, const QBrush& brush);

// The forms' fine diagonal lines, 14 px apart, rising to the right across a
// picture of `size`.
void diagonalLines(QPainter& p, QSize size);

}  // namespace PictureShapes

}  // namespace qs
