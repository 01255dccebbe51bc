/*
 * Paints up to two one-pixel bevel rings just inside the widget's edge, after the frame's own
 * painting.
 */
#include "widgets/BevelPanel.h"

#include <qdrawutil.h>
#include <QPainter>

namespace qs {

BevelPanel::BevelPanel(Bevel outer, Bevel inner, QWidget* parent)
    : QFrame(parent), outer_(outer), inner_(inner) {}

int BevelPanel::bevelWidth() const {
  return (outer_ == Bevel::None ? 0 : 1) + (inner_ == Bevel::None ? 0 : 1);
}

void BevelPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  QRect edge = rect();
  for (Bevel bevel : {outer_, inner_}) {
    if (bevel == Bevel::None) continue;
    qDrawShadeRect(&p, edge, palette(), bevel == Bevel::Lowered, 1);
    // Only a drawn bevel moves the edge inwards, so without an outer bevel the inner one lies on
    // the outermost pixels.
    edge.adjust(1, 1, -1, -1);
  }
}

}  // namespace qs
