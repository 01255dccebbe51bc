#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

#include "OnWindows.h"
#include "TestMain.h"
#include "app/DesktopIdentity.h"

using namespace qs;

namespace {

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// The running program and its desktop entry belong together: the entry's
// name is the application's desktop file name, the entry names the program
// as the window's class, and the window's icon is the entry's own picture.
class DesktopIdentityTest : public QObject {
  Q_OBJECT

 private slots:
  void windowBelongsToItsEntry_data() {
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("entry");
    QTest::addRow("workstation") << false << "quilletsoft-menu";
    QTest::addRow("server") << true << "quilletsoft-menu-srv";
  }

  void windowBelongsToItsEntry() {
    QFETCH(bool, server);
    QFETCH(QString, entry);
    QS_SKIP_ON_WINDOWS("desktop entries and their SVG icons are the Linux desktop's");
    const Variant variant = server ? Variant::server() : Variant::workstation();

    setDesktopIdentity(variant);
    QCOMPARE(QGuiApplication::desktopFileName(), entry);
    // The window's class on X11, the entry's StartupWMClass: one per program.
    QCOMPARE(QGuiApplication::applicationName(), variant.programName);

    const QString desktop =
        readText(QStringLiteral(QS_PACKAGING_BINARY_DIR "/%1.desktop").arg(entry));
    QVERIFY2(!desktop.isEmpty(), qPrintable(entry));
    QVERIFY2(desktop.contains("\nIcon=" + entry + "\n"), qPrintable(desktop));
    QVERIFY2(desktop.contains("\nStartupWMClass=" + variant.programName + "\n"),
             qPrintable(desktop));
    QVERIFY2(desktop.contains("\nExec=" + variant.programName + "\n"), qPrintable(desktop));

    // The icon is drawn from the entry's SVG: the tile's colour, the first
    // rectangle's fill, a little below its top edge in the middle.
    const QString svg = readText(QStringLiteral(QS_PACKAGING_SOURCE_DIR "/%1.svg").arg(entry));
    const QRegularExpressionMatch fill =
        QRegularExpression(QStringLiteral("<rect [^>]*fill=\"(#[0-9a-fA-F]{6})\"")).match(svg);
    QVERIFY2(fill.hasMatch(), qPrintable(svg));
    const QIcon icon = QGuiApplication::windowIcon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    QCOMPARE(image.size(), QSize(64, 64));
    QCOMPARE(image.pixelColor(32, 5).name(), fill.captured(1).toLower());
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);  // the tile's rounded corner
  }

  // The Windows programs' icons (built into their .exe) are the desktop
  // icons' SVG drawn at each size they hold: an SVG changed without
  // qs_make_windows_icons run again leaves them behind.
  void windowsIconsAreTheSvg_data() {
    QTest::addColumn<QString>("entry");
    QTest::addRow("workstation") << "quilletsoft-menu";
    QTest::addRow("server") << "quilletsoft-menu-srv";
  }
  void windowsIconsAreTheSvg() {
    QFETCH(QString, entry);
    QS_SKIP_ON_WINDOWS("the Windows Qt made here has no SVG engine to draw the SVG with");
    QImageReader reader(QStringLiteral(QS_PACKAGING_SOURCE_DIR "/windows/%1.ico").arg(entry));
    QVERIFY2(reader.imageCount() >= 4, qPrintable(reader.errorString()));
    const QIcon svg(QStringLiteral(":/icons/%1.svg").arg(entry));
    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
      QVERIFY(reader.jumpToImage(i));
      const QImage held = reader.read().convertToFormat(QImage::Format_ARGB32);
      QVERIFY(!held.isNull());
      QCOMPARE(held.width(), held.height());
      sizes << held.width();
      const QImage drawn = svg.pixmap(held.size()).toImage().convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(held == drawn, qPrintable(QStringLiteral("%1 px").arg(held.width())));
    }
    // What Windows asks for: the small and large icons and the tile's.
    for (const int size : {16, 32, 48, 256})
      QVERIFY2(sizes.contains(size), qPrintable(QString::number(size)));
  }
};

QS_TEST_MAIN(DesktopIdentityTest)

#include "tst_DesktopIdentity.moc"
