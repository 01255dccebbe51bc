#pragma once

#include <QPixmap>
#include <QSize>

namespace qs {

// The backup screen's pictures: the background, drawn at run time (it has no
// text and costs less to draw than to read), and the glyphs of its two
// buttons, stored with the main form's pictures (MenuPictureCatalogue).
class BackupPictures {
 public:
  static QPixmap background(QSize size);
  static QPixmap copyGlyph(QSize size = QSize(48, 48));
  static QPixmap returnGlyph(QSize size = QSize(48, 48));
};

}  // namespace qs
