/*
 * Turns a left-button release inside the label into clicked(); releasing outside it emits nothing.
 */
#include "widgets/PictureLink.h"

#include <QMouseEvent>

namespace qs {

void PictureLink::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit clicked();
}

}  // namespace qs
