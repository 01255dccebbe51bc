#include "pictures/StoredPictures.h"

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
  return QPixmap(path(name), "png");
}

QIcon StoredPictures::lazyIcon(const QString& name) {
  return QIcon(new LazyPictureIconEngine(name));
}

}  // namespace qs
