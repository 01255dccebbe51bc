#include "schema/UpgradeFormPictures.h"

#include "pictures/FormColours.h"
#include "pictures/StoredPictures.h"

#include <QLinearGradient>
#include <QPainter>

namespace qs {

QPixmap UpgradeFormPictures::logo(QSize size) {
  // The maker's logo as the main form shows it, fitted into the form's header.
  return StoredPictures::pixmap(QStringLiteral("logo"))
      .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap UpgradeFormPictures::background(QSize size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0, FormColours::kLightBlue);
  fill.setColorAt(1, QColor(120, 160, 205));
  p.fillRect(pixmap.rect(), fill);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  for (int x = -size.height(); x < size.width(); x += 12)
    p.drawLine(x, size.height(), x + size.height(), 0);
  return pixmap;
}

}  // namespace qs
