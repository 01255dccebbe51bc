// The stored pictures of the main form against their drawings, and the icon
// that reads its picture only when first needed.
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "login/MenuPictureCatalogue.h"
#include "login/StoredPictures.h"

using namespace qs;

// Checks the pictures kept in the resource against the code that draws them, and the icon built on
// them. The first test takes each catalogue entry, loads the stored picture by its name and
// compares it with a fresh drawing, so a changed drawing fails until the resource is made again.
// The second follows one module's glyph through the lazy icon: its sizes, its pixmap, painting and
// a detached copy.
class tst_MenuPictures : public QObject {
  Q_OBJECT

 private slots:
  void storedEqualsDrawn_data();
  void storedEqualsDrawn();
  void lazyIconShowsThePicture();
};

void tst_MenuPictures::storedEqualsDrawn_data() {
  QTest::addColumn<int>("entry");
  const QVector<MenuPictureCatalogue::Entry>& all = MenuPictureCatalogue::all();
  for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all[i].name)) << i;
}

void tst_MenuPictures::storedEqualsDrawn() {
  QFETCH(int, entry);
  const MenuPictureCatalogue::Entry& e = MenuPictureCatalogue::all()[entry];
  const QImage stored = StoredPictures::pixmap(e.name).toImage();
  QVERIFY2(!stored.isNull(), "not in the resource: run qs_make_menu_pictures src/login");
  const QImage drawn = e.draw();
  QCOMPARE(stored.size(), drawn.size());
  // Both images are brought to one format first, since images of different formats do not compare
  // as equal even when they look the same.
  QVERIFY2(
      stored.convertToFormat(QImage::Format_ARGB32) == drawn.convertToFormat(QImage::Format_ARGB32),
      "differs from its drawing: run qs_make_menu_pictures src/login");
}

void tst_MenuPictures::lazyIconShowsThePicture() {
  const QString name = MenuPictureCatalogue::moduleGlyph(QStringLiteral("CONTAB"));
  const QIcon icon = StoredPictures::lazyIcon(name);
  QVERIFY(!icon.isNull());
  const QImage picture = StoredPictures::pixmap(name).toImage();
  // A request larger than the picture is answered with the picture's own size, never enlarged. The
  // smaller 15 by 14 comes back as asked.
  QCOMPARE(icon.actualSize(QSize(64, 64)), picture.size());
  QCOMPARE(icon.actualSize(QSize(15, 14)), QSize(15, 14));
  QCOMPARE(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
  // Painted, it puts the picture where it is asked to.
  QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it is cleared before painting.
  canvas.fill(Qt::transparent);
  {
    // The block ends the painter before the canvas is read.
    QPainter p(&canvas);
    icon.paint(&p, canvas.rect());
  }
  QCOMPARE(canvas.convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
  // A copy is the same icon.
  const QIcon copy = icon;
  // Copies of a QIcon share their data. detach() forces a separate one, so the comparison below
  // covers the duplicated icon and not the shared original.
  QIcon detached(copy);
  detached.detach();
  QCOMPARE(detached.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(tst_MenuPictures)
#include "tst_MenuPictures.moc"
