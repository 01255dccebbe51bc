/*
 * Turns text into filled glyph outlines. The bytes of a face's font file are read once and kept, a
 * raw font is built from them at the asked size, and the glyph paths are joined along a baseline
 * at y = 0. Measuring and drawing share that step, so they agree on the width. A font that does
 * not load gives an empty path and zero measures: nothing is drawn and no error is raised.
 */
#include "pictures/PictureText.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRawFont>

namespace qs {

namespace {

// The cache has no lock, so calls must not overlap between threads. A file that fails to open is
// kept as an empty array and not tried again.
QByteArray fontData(PictureText::Face face) {
  static QHash<int, QByteArray> cache;
  const int key = int(face);
  auto it = cache.find(key);
  if (it == cache.end()) {
    QFile file(PictureText::filePath(face));
    it = cache.insert(key, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
  }
  return *it;
}

}  // namespace

QString PictureText::filePath(Face face) {
  const QString dir = QStringLiteral("/usr/share/fonts/truetype/liberation/");
  return dir + (face == Face::Bold ? QStringLiteral("LiberationSans-Bold.ttf")
                                   : QStringLiteral("LiberationSans-Italic.ttf"));
}

bool PictureText::available(Face face) {
  return QRawFont(fontData(face), 12, QFont::PreferNoHinting).isValid();
}

QPainterPath PictureText::outline(const QString& text, Face face, qreal pixelSize, qreal* width,
                                  qreal* ascent, qreal* descent) {
  // No hinting: outlines at their true size, whatever the machine prefers.
  const QRawFont font(fontData(face), pixelSize, QFont::PreferNoHinting);
  QPainterPath path;
  qreal x = 0;
  if (font.isValid()) {
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (int i = 0; i < glyphs.size(); ++i) {
      // Each outline starts at its own origin, so it is moved by the advances before it: after
      // advances of 7 and 5, the third glyph starts at x = 12.
      path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0));
      x += advances[i].x();
    }
  }
  if (width) *width = x;
  if (ascent) *ascent = font.isValid() ? font.ascent() : 0;
  if (descent) *descent = font.isValid() ? font.descent() : 0;
  return path;
}

qreal PictureText::advance(const QString& text, Face face, qreal pixelSize) {
  qreal width = 0;
  outline(text, face, pixelSize, &width, nullptr, nullptr);
  return width;
}

void PictureText::draw(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                       Face face, qreal pixelSize) {
  qreal width = 0, ascent = 0, descent = 0;
  const QPainterPath path = outline(text, face, pixelSize, &width, &ascent, &descent);
  qreal x = rect.left();
  if (alignment & Qt::AlignHCenter)
    x = rect.center().x() - width / 2;
  else if (alignment & Qt::AlignRight)
    x = rect.right() - width;
  qreal baseline = rect.top() + ascent;
  // Centres the span from ascent to descent: with centre 20, ascent 9 and descent 3 the baseline
  // is 23, and the text runs from 14 to 26.
  if (alignment & Qt::AlignVCenter)
    baseline = rect.center().y() + (ascent - descent) / 2;
  else if (alignment & Qt::AlignBottom)
    baseline = rect.bottom() - descent;
  painter.fillPath(path.translated(x, baseline), painter.pen().color());
}

}  // namespace qs
