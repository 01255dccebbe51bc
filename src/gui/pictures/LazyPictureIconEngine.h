#pragma once

#include <QIconEngine>
#include <QPixmap>
#include <QString>

namespace qs {

// An icon of one stored picture (StoredPictures) that reads the file the first
// time something paints it or asks for its pixmap, then behaves like an icon
// made from that pixmap.
class LazyPictureIconEngine : public QIconEngine {
 public:
  explicit LazyPictureIconEngine(const QString& name) : name_(name) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override { return QStringLiteral("qs::LazyPictureIconEngine"); }
  // Not null before it is read: a button that has the icon is one that shows
  // a picture.
  bool isNull() override { return false; }

 private:
  const QIcon& loaded();

  QString name_;
  QIcon icon_;  // made from the picture when first needed
};

}  // namespace qs
