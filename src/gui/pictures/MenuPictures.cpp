/*
 * Draws the main form's pictures: glyphs and logo on transparent pixmaps, panel backgrounds on
 * opaque ones. Each method has its own pixmap and painter and shares no state with the others, so
 * they can be called in any order. Within a method the order counts, since later shapes cover
 * earlier ones. Sizes are mostly fractions of the requested size, with a few fixed insets and pen
 * widths.
 */
#include "pictures/MenuPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "modules/ModuleCatalogue.h"
#include "pictures/FormColours.h"
#include "pictures/PictureShapes.h"
#include "pictures/PictureText.h"

namespace qs {

using FormColours::kNavy;
using PictureShapes::transparent;

QPixmap MenuPictures::moduleGlyph(const Module& module, QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The inset leaves room for the border, half of which falls outside the rectangle: a 40x40 glyph
  // gets a 37x37 tile.
  const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
  // This QColor constructor ignores the alpha byte, so the tile is opaque whatever glyphColour
  // holds there.
  const QColor base(QRgb(module.glyphColour));
  QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
  fill.setColorAt(0, base.lighter(135));
  fill.setColorAt(1, base.darker(115));
  p.setPen(QPen(base.darker(150), 1));
  p.setBrush(fill);
  p.drawRoundedRect(tile, 5, 5);
  // A soft gloss on the upper half.
  QPainterPath gloss;
  // Moving the bottom edge up by half the tile's height ends the gloss at the middle.
  gloss.addRoundedRect(tile.adjusted(2, 2, -2, -tile.height() / 2), 4, 4);
  p.fillPath(gloss, QColor(255, 255, 255, 55));
  p.setPen(Qt::white);
  // Longer texts get smaller letters so that they fit the tile: at a height of 48, three letters
  // are 16 pixels high and two are 48 * 2 / 5 = 19.
  PictureText::draw(p, tile, Qt::AlignCenter, module.glyphLetters, PictureText::Face::Bold,
                    module.glyphLetters.size() > 2 ? size.height() / 3 : size.height() * 2 / 5);
  return pixmap;
}

QPixmap MenuPictures::dateGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF page = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 3, -2, -1);
  p.setPen(QPen(kNavy, 1));
  p.setBrush(Qt::white);
  p.drawRoundedRect(page, 2, 2);
  // The red heading takes the top third and is painted after the page, over its upper corners and
  // outline.
  p.fillRect(QRectF(page.left(), page.top(), page.width(), page.height() / 3), QColor(200, 40, 40));
  p.setPen(kNavy);
  // Four columns by three rows share the lower two thirds, with a dot in the middle of each cell.
  // A 24x24 glyph has a 20x20 page at (2, 3), so cells are 5 by 4.44 and the first dot is at about
  // (4.5, 11.9).
  const qreal cellW = page.width() / 4, cellH = (page.height() * 2 / 3) / 3;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      p.drawPoint(QPointF(page.left() + cellW * (c + 0.5),
                          page.top() + page.height() / 3 + cellH * (r + 0.5)));
  return pixmap;
}

QPixmap MenuPictures::searchGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Heights are taken from the width too, so the drawing is meant for a square size.
  const qreal w = size.width();
  p.setPen(QPen(kNavy, w / 9));
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(QRectF(w * 0.12, w * 0.12, w * 0.5, w * 0.5));
  p.setPen(QPen(QColor(120, 80, 40), w / 7, Qt::SolidLine, Qt::RoundCap));
  // The lens has its centre at 0.37 and a radius of 0.25, so its edge on the diagonal is at about
  // 0.55; the handle starts just beyond it.
  p.drawLine(QPointF(w * 0.56, w * 0.56), QPointF(w * 0.86, w * 0.86));
  return pixmap;
}

QPixmap MenuPictures::exitGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // As in searchGlyph, the width sets both directions.
  const qreal w = size.width();
  p.setPen(QPen(kNavy, 1.5));
  p.setBrush(QColor(190, 140, 90));
  p.drawRect(QRectF(w * 0.15, w * 0.1, w * 0.45, w * 0.8));
  p.setBrush(QColor(30, 30, 30));
  p.drawEllipse(QPointF(w * 0.5, w * 0.52), w * 0.03, w * 0.03);
  p.setPen(QPen(QColor(150, 20, 20), 1));
  p.setBrush(QColor(215, 45, 45));
  // Begins at 0.62, just right of the door's edge at 0.15 + 0.45 = 0.60.
  p.drawPath(PictureShapes::rightArrow(w * 0.62, w * 0.78, w * 0.95, w * 0.44, w * 0.60, w * 0.34,
                                       w * 0.70));
  return pixmap;
}

QPixmap MenuPictures::backupGlyph(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  const QColor body(60, 120, 180);
  // A database drum of three discs.
  for (int i = 2; i >= 0; --i) {
    // The loop goes from the lowest disc to the highest, so each one overlaps the one beneath. The
    // lowest, at 0.58 of the height, keeps the body colour (100); the highest, at 0.18, is the
    // lightest (140).
    const QRectF disc(w * 0.1, h * (0.18 + 0.2 * i), w * 0.6, h * 0.22);
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body.lighter(100 + 20 * (2 - i)));
    p.drawRect(QRectF(disc.left(), disc.center().y(), disc.width(), h * 0.2));
    // Follows the rectangle to hide its top edge, which runs through the disc's centre.
    p.drawEllipse(disc);
  }
  p.setPen(QPen(QColor(40, 150, 60), w / 10, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise: from the
  // top, three quarters of the way round to the left.
  p.drawArc(QRectF(w * 0.5, h * 0.5, w * 0.4, h * 0.4), 90 * 16, -270 * 16);
  return pixmap;
}

QPixmap MenuPictures::logo(QSize size) {
  QPixmap pixmap = transparent(size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  // The swoosh of a Q around the name.
  QLinearGradient ring(0, 0, w, h);
  ring.setColorAt(0, kNavy);
  ring.setColorAt(1, QColor(0, 128, 160));
  p.setPen(QPen(QBrush(ring), h * 0.08, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Both sides come from the height, so the ring stays round in a wide logo.
  const QRectF circle(w * 0.04, h * 0.1, h * 0.62, h * 0.62);
  // Runs anticlockwise from 30 to 330 degrees, leaving a gap of 60 degrees on the right, towards
  // the name.
  p.drawArc(circle, 30 * 16, 300 * 16);
  p.drawLine(QPointF(circle.center().x() + h * 0.1, circle.center().y() + h * 0.12),
             QPointF(circle.right() + h * 0.04, circle.bottom() + h * 0.08));
  // Starts 0.03 of the width after the ring and leaves as much free at the right edge.
  const QRectF text(circle.right() + w * 0.03, h * 0.14, w - circle.right() - w * 0.06, h * 0.4);
  const QString title = QStringLiteral("QuilletSoft");
  // The largest whole size at which the name still fits.
  int pixels = int(h * 0.3);
  // A height of 100 starts at 30 pixels and steps down by one. The search stops at 8 even if the
  // name is still too wide, and a start of 8 or less is used as it is.
  while (pixels > 8 && PictureText::advance(title, PictureText::Face::Bold, pixels) > text.width())
    --pixels;
  p.setPen(kNavy);
  PictureText::draw(p, text, Qt::AlignLeft | Qt::AlignVCenter, title, PictureText::Face::Bold,
                    pixels);
  p.setPen(QColor(0, 110, 140));
  PictureText::draw(p, QRectF(text.left(), h * 0.52, text.width(), h * 0.2),
                    Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Software Empresarial"),
                    PictureText::Face::Italic, int(h * 0.14));
  p.setPen(QPen(QColor(0, 128, 160, 120), 2));
  p.drawLine(QPointF(text.left(), h * 0.78), QPointF(w * 0.96, h * 0.78));
  return pixmap;
}

QPixmap MenuPictures::buttonPanelBackground(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  QLinearGradient shade(0, 0, 0, size.height());
  shade.setColorAt(0, QColor(255, 255, 255));
  shade.setColorAt(1, QColor(226, 236, 247));
  PictureShapes::fillOnOneThread(p, pixmap.rect(), shade);
  // The lines must follow the gradient, which would otherwise cover them.
  PictureShapes::diagonalLines(p, size);
  return pixmap;
}

QPixmap MenuPictures::sidePanelBackground(QSize size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  // The end point differs only in x, so the shade changes from left to right and each column has
  // one colour.
  QLinearGradient shade(0, 0, size.width(), 0);
  shade.setColorAt(0, QColor(238, 244, 251));
  shade.setColorAt(1, QColor(200, 220, 240));
  PictureShapes::fillOnOneThread(p, pixmap.rect(), shade);
  return pixmap;
}

}  // namespace qs
