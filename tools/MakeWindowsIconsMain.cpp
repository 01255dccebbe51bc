// qs_make_windows_icons DIR   draws the two builds' icons (the desktop
// icons' SVG, as the windows show them) into DIR/quilletsoft-menu.ico and
// DIR/quilletsoft-menu-srv.ico, each with the sizes Windows asks a program's
// icon for, PNG inside (as Windows Vista and later read an icon).
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QtEndian>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

int fail(const QString& text) {
  std::fprintf(stderr, "qs_make_windows_icons: %s\n", qPrintable(text));
  return 1;
}

void put16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  out.append(bytes, 4);
}

// An ICO file: its header, one directory entry a size, then the PNGs.
QByteArray iconFile(const QIcon& icon) {
  QList<QByteArray> pngs;
  for (const int size : kSizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(QSize(size, size))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .save(&buffer, "PNG");
    pngs << png;
  }
  QByteArray out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon
  put16(out, quint16(pngs.size()));
  quint32 offset = 6 + 16 * quint32(pngs.size());
  for (qsizetype i = 0; i < pngs.size(); ++i) {
    const int size = kSizes[i];
    out.append(char(size >= 256 ? 0 : size));  // 0 stands for 256
    out.append(char(size >= 256 ? 0 : size));
    out.append(char(0));  // no palette
    out.append(char(0));
    put16(out, 1);   // planes
    put16(out, 32);  // bits a pixel
    put32(out, quint32(pngs[i].size()));
    put32(out, offset);
    offset += quint32(pngs[i].size());
  }
  for (const QByteArray& png : pngs) out += png;
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) return fail(QStringLiteral("usage: qs_make_windows_icons DIR"));
  const QDir dir(arguments[1]);
  for (const char* entry : {"quilletsoft-menu", "quilletsoft-menu-srv"}) {
    const QIcon icon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry)));
    if (icon.pixmap(QSize(32, 32)).isNull())
      return fail(QStringLiteral("no SVG icon engine to draw :/icons/%1.svg").arg(entry));
    QFile file(dir.filePath(QStringLiteral("%1.ico").arg(QLatin1String(entry))));
    const QByteArray bytes = iconFile(icon);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
    std::printf("qs_make_windows_icons: %s\n", qPrintable(file.fileName()));
  }
  return 0;
}
