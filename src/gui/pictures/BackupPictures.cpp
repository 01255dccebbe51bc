/*
 * Paints the backup screen's background and its two button glyphs with QPainter, placing the
 * shapes by fractions of the requested size. The background is opaque, while the glyphs start from
 * a transparent pixmap. Each method works alone, and the order of its drawing steps decides what
 * lies on top.
 */
#include "pictures/BackupPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "pictures/FormColours.h"
#include "pictures/PictureShapes.h"

namespace qs {

using FormColours::kLightBlue;
using FormColours::kNavy;
using PictureShapes::transparent;

QPixmap BackupPictures::background(QSize size) {
  // A new pixmap's content is undefined, so the gradient has to fill the whole rectangle before
  // anything else is drawn.
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  const int w = size.width(), h = size.height();
  QLinearGradient shade(0, 0, 0, h);
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(0.7, QColor(236, 243, 250));
  shade.setColorAt(1, QColor(200, 220, 240));
  PictureShapes::fillOnOneThread(p, pixmap.rect(), shade);
  // Fine diagonal lines across the band of the buttons, under the list.
  const int band = h * 39 / 50;
  // Multiplying first matters in whole numbers: for h = 500 the band starts at 500 * 39 / 50 = 390
  // and is 110 high, whereas 39 / 50 alone would give 0.
  p.setClipRect(0, band, w, h - band);
  PictureShapes::diagonalLines(p, size);
  // The line below is 2 pixels wide and centred on the band's edge, so the clip would cut off its
  // upper half.
  p.setClipping(false);
  p.setPen(QPen(kLightBlue, 2));
  p.drawLine(0, band, w, band);
  return pixmap;
}

QPixmap BackupPictures::copyGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  // A database drum on the left, copied into a second one on the right.
  const auto drum = [&](QRectF box, QColor body) {
    const qreal lid = box.height() * 0.28;
    QLinearGradient fill(box.topLeft(), box.topRight());
    fill.setColorAt(0, body.lighter(140));
    fill.setColorAt(1, body.darker(120));
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(fill);
    QPainterPath side;
    side.moveTo(box.left(), box.top() + lid / 2);
    side.lineTo(box.left(), box.bottom() - lid / 2);
    // Starts at the left end of the lower ellipse, where the last line stopped, and runs through
    // the bottom to the right end.
    side.arcTo(QRectF(box.left(), box.bottom() - lid, box.width(), lid), 180, 180);
    side.lineTo(box.right(), box.top() + lid / 2);
    side.closeSubpath();
    p.drawPath(side);
    // The lid comes after the side, hiding the straight edge that closes the path.
    p.setBrush(body.lighter(160));
    p.drawEllipse(QRectF(box.left(), box.top(), box.width(), lid));
  };
  drum(QRectF(w * 0.04, h * 0.12, w * 0.4, h * 0.62), QColor(60, 120, 180));
  drum(QRectF(w * 0.56, h * 0.3, w * 0.4, h * 0.62), QColor(40, 150, 90));
  p.setPen(QPen(QColor(150, 90, 10), 1));
  p.setBrush(QColor(240, 170, 40));
  // Drawn last because it reaches from 0.30 to 0.78 of the width and overlaps both drums, which
  // end at 0.44 and start at 0.56.
  p.drawPath(PictureShapes::rightArrow(w * 0.30, w * 0.58, w * 0.78, h * 0.50, h * 0.66, h * 0.40,
                                       h * 0.76));
  return pixmap;
}

QPixmap BackupPictures::returnGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  // A curved arrow turning back to the left: the screen before.
  QPainterPath bend;
  bend.moveTo(w * 0.36, h * 0.36);
  bend.lineTo(w * 0.62, h * 0.36);
  bend.cubicTo(w * 0.98, h * 0.36, w * 0.98, h * 0.88, w * 0.62, h * 0.88);
  bend.lineTo(w * 0.40, h * 0.88);
  p.setPen(QPen(kNavy, h * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(bend);
  QPainterPath head;
  // The head is centred on the shaft's height, (0.10 + 0.62) / 2 = 0.36, and covers its round end.
  head.moveTo(w * 0.06, h * 0.36);
  head.lineTo(w * 0.40, h * 0.10);
  head.lineTo(w * 0.40, h * 0.62);
  head.closeSubpath();
  p.setPen(QPen(kNavy.darker(130), 1));
  p.setBrush(QColor(40, 110, 190));
  p.drawPath(head);
  return pixmap;
}

}  // namespace qs
