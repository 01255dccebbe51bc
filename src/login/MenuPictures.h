#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace qs {

// The pictures of the main form, drawn at run time so that the program ships
// no image files: one glyph per module word, the tool glyphs, the logo and the
// panel backgrounds. The same word always gives the same glyph.
class MenuPictures {
 public:
  static QPixmap moduleGlyph(const QString& word, QSize size = QSize(30, 28));
  static QPixmap dateGlyph(QSize size = QSize(20, 20));
  static QPixmap searchGlyph(QSize size = QSize(32, 32));
  static QPixmap exitGlyph(QSize size = QSize(32, 32));
  static QPixmap backupGlyph(QSize size = QSize(44, 44));
  static QPixmap logo(QSize size = QSize(225, 105));
  static QPixmap buttonPanelBackground(QSize size);
  static QPixmap sidePanelBackground(QSize size);
};

}  // namespace qs
