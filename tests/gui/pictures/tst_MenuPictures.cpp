// The stored pictures of the main form against their drawings, and the icon
// that reads its picture only when first needed.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "modules/ModuleCatalogue.h"
#include "pictures/MenuPictureCatalogue.h"
#include "pictures/MenuPictures.h"
#include "pictures/PictureText.h"
#include "pictures/StoredPictures.h"

using namespace qs;

namespace {

// The share of pixels that differ visibly between two pictures of one size.
// The drawings take their text from a font file, not from the machine's font
// configuration, so only Qt's own rasteriser could shift an edge pixel; a
// changed letter or shape moves far more.
double visiblyDifferentShare(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  qint64 differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int d = std::max(
          {std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
           std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
      if (d > 48) ++differing;
    }
  }
  return double(differing) / (double(x.width()) * x.height());
}

// The image format plugins this process has loaded, as the system maps them.
QStringList loadedImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {};
  QStringList plugins;
  for (const QByteArray& line : maps.readAll().split('\n'))
    if (line.contains("/imageformats/"))
      plugins << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
  plugins.removeDuplicates();
  return plugins;
}

}  // namespace

class tst_MenuPictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void storedEqualsDrawn_data();
  void storedEqualsDrawn();
  void lazyIconShowsThePicture();
  void storedPicturesLoadNoImagePlugin();
  void sidePanelShadeRunsAcrossWithoutSeams();
};

void tst_MenuPictures::initTestCase() {
  for (PictureText::Face face : {PictureText::Face::Bold, PictureText::Face::Italic})
    QVERIFY2(PictureText::available(face),
             qPrintable(PictureText::filePath(face) +
                        QStringLiteral(" cannot be read: scripts/install-deps installs it")));
}

void tst_MenuPictures::storedEqualsDrawn_data() {
  QTest::addColumn<int>("entry");
  const QVector<MenuPictureCatalogue::Entry>& all = MenuPictureCatalogue::all();
  for (int i = 0; i < all.size(); ++i) QTest::newRow(qPrintable(all[i].name)) << i;
}

void tst_MenuPictures::storedEqualsDrawn() {
  QFETCH(int, entry);
  const MenuPictureCatalogue::Entry& e = MenuPictureCatalogue::all()[entry];
  const QImage stored = StoredPictures::pixmap(e.name).toImage();
  QVERIFY2(!stored.isNull(), "not in the resource: run qs_make_menu_pictures src/gui/pictures");
  const QImage drawn = e.draw();
  QCOMPARE(stored.size(), drawn.size());
  const double share = visiblyDifferentShare(stored, drawn);
  QVERIFY2(share <= 0.005, qPrintable(QStringLiteral("%1% of the pixels differ from its drawing: "
                                                     "run qs_make_menu_pictures src/gui/pictures")
                                          .arg(share * 100, 0, 'f', 1)));
}

void tst_MenuPictures::lazyIconShowsThePicture() {
  const QString name = ModuleCatalogue::byWord(QStringLiteral("CONTAB"))->glyphName();
  const QIcon icon = StoredPictures::lazyIcon(name);
  QVERIFY(!icon.isNull());
  const QImage picture = StoredPictures::pixmap(name).toImage();
  QCOMPARE(icon.actualSize(QSize(64, 64)), picture.size());
  QCOMPARE(icon.actualSize(QSize(15, 14)), QSize(15, 14));
  QCOMPARE(icon.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
  // Painted, it puts the picture where it is asked to.
  QImage canvas(picture.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter p(&canvas);
    icon.paint(&p, canvas.rect());
  }
  QCOMPARE(canvas.convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
  // A copy is the same icon.
  const QIcon copy = icon;
  QIcon detached(copy);
  detached.detach();
  QCOMPARE(detached.pixmap(picture.size()).toImage().convertToFormat(QImage::Format_ARGB32),
           picture.convertToFormat(QImage::Format_ARGB32));
}

// The stored pictures are PNGs, which Qt reads itself: reading them must not
// load the image format plugins (and the libraries behind them) at start-up.
void tst_MenuPictures::storedPicturesLoadNoImagePlugin() {
  if (!QFile::exists(QStringLiteral("/proc/self/maps"))) QSKIP("no /proc/self/maps here");
  const QStringList before = loadedImagePlugins();
  QVERIFY2(before.isEmpty(), qPrintable(before.join(' ')));
  for (const MenuPictureCatalogue::Entry& e : MenuPictureCatalogue::all())
    QVERIFY2(!StoredPictures::pixmap(e.name).isNull(), qPrintable(e.name));
  QVERIFY(!StoredPictures::lazyIcon(QStringLiteral("exit")).pixmap(QSize(32, 32)).isNull());
  const QStringList after = loadedImagePlugins();
  QVERIFY2(after.isEmpty(), qPrintable(after.join(' ')));
}

// The side panel's shade runs from left to right at the panel's full height:
// every row is the first one, from the light start to the darker end, so
// however it is filled no band or seam shows.
void tst_MenuPictures::sidePanelShadeRunsAcrossWithoutSeams() {
  const QImage shade = MenuPictures::sidePanelBackground(QSize(116, 486)).toImage();
  QCOMPARE(shade.size(), QSize(116, 486));
  for (int y = 1; y < shade.height(); ++y)
    for (int x = 0; x < shade.width(); ++x)
      if (shade.pixel(x, y) != shade.pixel(x, 0))
        QFAIL(
            qPrintable(QStringLiteral("row %1 differs from the first at column %2").arg(y).arg(x)));
  auto near = [](QRgb got, QColor wanted) {
    return std::abs(qRed(got) - wanted.red()) <= 2 && std::abs(qGreen(got) - wanted.green()) <= 2 &&
           std::abs(qBlue(got) - wanted.blue()) <= 2;
  };
  QVERIFY(near(shade.pixel(0, 0), QColor(238, 244, 251)));
  QVERIFY(near(shade.pixel(shade.width() - 1, 0), QColor(200, 220, 240)));
  for (int x = 1; x < shade.width(); ++x)
    QVERIFY(qRed(shade.pixel(x, 0)) <= qRed(shade.pixel(x - 1, 0)));
}

QTEST_MAIN(tst_MenuPictures)
#include "tst_MenuPictures.moc"
