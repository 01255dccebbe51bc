#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qs {

// The main form's pictures as stored in the program's resources (see
// MenuPictureCatalogue): reading a small file costs far less at start-up than
// drawing the picture with its text and fonts.
class StoredPictures {
 public:
  // The resource file of a catalogue name.
  static QString path(const QString& name);
  // The picture, read now. A missing picture is a null pixmap.
  static QPixmap pixmap(const QString& name);
  // An icon that reads its picture only when first painted: the form's
  // hidden buttons cost nothing until they are shown.
  static QIcon lazyIcon(const QString& name);
};

}  // namespace qs
