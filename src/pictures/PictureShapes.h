#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>

namespace qs {

// What the drawings of the forms' pictures share.
namespace PictureShapes {

inline const QColor kNavy(0, 64, 128);

// A picture of that size with nothing in it yet.
QPixmap transparent(QSize size);

// An arrow pointing right: a shaft from `left` to `neck` between `shaftTop`
// and `shaftBottom`, then a head from `headTop` to `headBottom` whose point,
// at `tip`, lies halfway between them.
QPainterPath rightArrow(qreal left, qreal neck, qreal tip, qreal shaftTop, qreal shaftBottom,
                        qreal headTop, qreal headBottom);

}  // namespace PictureShapes

}  // namespace qs
