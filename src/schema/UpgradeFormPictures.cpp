/*
 * Paints the logo and the striped background in code at whatever size the caller asks for, the
 * logo's parts scaling with its height.
 */
#include "schema/UpgradeFormPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace qs {

QPixmap UpgradeFormPictures::logo(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset of 1 leaves room for the outer half of the 1.5 wide outline, 0.75, which would be
  // clipped at the edge.
  const QRectF box(1, 1, size.width() - 2, size.height() - 2);
  QLinearGradient fill(box.topLeft(), box.bottomLeft());
  fill.setColorAt(0, QColor(0, 64, 128));
  fill.setColorAt(1, QColor(0, 110, 170));
  p.setPen(QPen(QColor(0, 40, 90), 1.5));
  p.setBrush(fill);
  p.drawRoundedRect(box, 8, 8);
  // The mark: a yellow quill stroke before the name.
  const qreal h = box.height();
  p.setPen(QPen(QColor(255, 210, 60), h / 10, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(box.left() + h * 0.3, box.bottom() - h * 0.25),
             QPointF(box.left() + h * 0.75, box.top() + h * 0.25));
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  font.setPixelSize(int(h * 0.38));
  p.setFont(font);
  p.setPen(Qt::white);
  // For h 60 the text starts 57 from the box's left, clear of the stroke, which ends at 45 plus a
  // round cap of 3. Raising the bottom by 12 moves the centred name up by 6, leaving room for the
  // second line.
  p.drawText(box.adjusted(h * 0.95, 0, 0, -h * 0.2), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("QuilletSoft"));
  font.setBold(false);
  font.setPixelSize(int(h * 0.16));
  p.setFont(font);
  p.setPen(QColor(200, 225, 245));
  p.drawText(box.adjusted(h * 0.95, h * 0.5, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
             QStringLiteral("Software Empresarial"));
  return pixmap;
}

QPixmap UpgradeFormPictures::background(QSize size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0, QColor(175, 202, 228));
  fill.setColorAt(1, QColor(120, 160, 205));
  p.fillRect(pixmap.rect(), fill);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  // Each line runs as far right as it rises, so the loop starts at minus the height: starting at 0
  // would leave the upper left triangle without stripes.
  for (int x = -size.height(); x < size.width(); x += 12)
    p.drawLine(x, size.height(), x + size.height(), 0);
  return pixmap;
}

}  // namespace qs
