#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <functional>

namespace qs {

// The menu's pictures that are stored in the program's resources, by name,
// with the drawing that makes each: the logo and the buttons' glyphs, the
// backup screen's among them. (The panel backgrounds are cheaper to draw than to read.) The
// program only loads the stored files; qs_make_menu_pictures draws them again
// from here when a drawing changes.
struct MenuPictureCatalogue {
  struct Entry {
    QString name;                  // "logo", "module-CONTAB" ...
    std::function<QImage()> draw;  // the picture as the form shows it
  };

  static const QVector<Entry>& all();
};

}  // namespace qs
