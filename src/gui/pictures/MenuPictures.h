#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace qs {

struct Module;

// The drawings of the main form's pictures: one glyph per module word, the
// tool glyphs, the logo and the panel backgrounds. The same word always gives
// the same glyph. The program does not draw them as it starts (the logo's text
// alone costs more than the rest of the window): qs_make_menu_pictures stores
// them in the program's resources (MenuPictureCatalogue, StoredPictures).
class MenuPictures {
 public:
  static QPixmap moduleGlyph(const Module& module, QSize size = QSize(30, 28));
  static QPixmap dateGlyph(QSize size = QSize(20, 20));
  static QPixmap searchGlyph(QSize size = QSize(32, 32));
  static QPixmap exitGlyph(QSize size = QSize(32, 32));
  static QPixmap backupGlyph(QSize size = QSize(44, 44));
  static QPixmap logo(QSize size = QSize(225, 105));
  static QPixmap buttonPanelBackground(QSize size);
  static QPixmap sidePanelBackground(QSize size);
};

}  // namespace qs
