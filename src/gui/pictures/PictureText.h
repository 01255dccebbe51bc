#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace qs {

// Text inside the stored pictures. It is drawn as the outlines of a font file
// named by path (Liberation Sans from Debian's fonts-liberation, which
// scripts/install-deps installs), never through the machine's font
// configuration, so the same drawing gives the same pixels on every machine.
class PictureText {
 public:
  enum class Face { Bold, Italic };

  // True when the face's file can be read; the drawings need both faces.
  static bool available(Face face);
  // The files the drawings read, for messages.
  static QString filePath(Face face);

  // The width the text takes at that size, from the glyphs' advances.
  static qreal advance(const QString& text, Face face, qreal pixelSize);
  // Fills the text in the painter's pen colour inside `rect`, aligned as
  // QPainter::drawText would align it (horizontal and vertical flags).
  static void draw(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                   Face face, qreal pixelSize);

 private:
  static QPainterPath outline(const QString& text, Face face, qreal pixelSize, qreal* width,
                              qreal* ascent, qreal* descent);
};

}  // namespace qs
