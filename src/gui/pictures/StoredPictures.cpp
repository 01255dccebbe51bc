#include "pictures/StoredPictures.h"

#include <QImageReader>

#include "pictures/LazyPictureIconEngine.h"

// The resource lives in a static library: it must be registered by name, and
// from outside any namespace.
static void registerMenuPictures() { Q_INIT_RESOURCE(menupictures); }

namespace qs {

QString StoredPictures::path(const QString& name) {
  return QStringLiteral(":/menu/pictures/%1.png").arg(name);
}

QPixmap StoredPictures::pixmap(const QString& name) {
  static const bool registered = (registerMenuPictures(), true);
  Q_UNUSED(registered);
  // Every stored picture is a PNG, which Qt decodes itself. Told so, and
  // told not to guess, the reader never asks the image format plugins (and
  // so never loads them, nor the libraries they need) whether they read it.
  QImageReader reader(path(name), "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

QIcon StoredPictures::lazyIcon(const QString& name) {
  return QIcon(new LazyPictureIconEngine(name));
}

}  // namespace qs
