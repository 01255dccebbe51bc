/*
 * Puts off reading a stored picture until a paint, pixmap or size request needs it. Those requests
 * go through loaded(), which keeps the result in icon_ and lets that icon answer.
 */
#include "pictures/LazyPictureIconEngine.h"

#include <QPainter>

#include "pictures/StoredPictures.h"

namespace qs {

const QIcon& LazyPictureIconEngine::loaded() {
  // A picture that comes back null leaves icon_ null, so the next request tries again.
  if (icon_.isNull()) icon_ = QIcon(StoredPictures::pixmap(name_));
  return icon_;
}

void LazyPictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                  QIcon::State state) {
  // At ratio 2 a 24x24 rectangle asks for 48x48 device pixels, which keeps the picture sharp.
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
}

QPixmap LazyPictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
  // The caller has already turned logical sizes into device pixels.
  return loaded().pixmap(size, 1.0, mode, state);
}

QSize LazyPictureIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  // Like an icon of one pixmap: its own size, shrunk to fit if larger.
  const QList<QSize> sizes = loaded().availableSizes();
  if (sizes.isEmpty()) return QSize();
  QSize actual = sizes.front();
  // A 48x48 picture asked for at 32x24 gives 24x24; a smaller one is not enlarged.
  if (actual.width() > size.width() || actual.height() > size.height())
    actual.scale(size, Qt::KeepAspectRatio);
  return actual;
}

QList<QSize> LazyPictureIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
  return loaded().availableSizes(mode, state);
}

QIconEngine* LazyPictureIconEngine::clone() const {
  auto* copy = new LazyPictureIconEngine(name_);
  // A copy of a loaded engine need not read the picture again.
  copy->icon_ = icon_;
  return copy;
}

}  // namespace qs
