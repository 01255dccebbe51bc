// qs_make_menu_pictures DIR   draws every picture of the main form into
// DIR/pictures/NAME.png and lists them in DIR/menupictures.qrc

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "pictures/MenuPictureCatalogue.h"

namespace {

int fail(const QString& text) {
  std::fprintf(stderr, "qs_make_menu_pictures: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Pictures need no display, and one would only bring its own scale.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() != 2) return fail(QStringLiteral("usage: qs_make_menu_pictures DIR"));
  const QDir dir(arguments[1]);
  if (!dir.mkpath(QStringLiteral("pictures")))
    return fail(QStringLiteral("cannot make %1").arg(dir.filePath("pictures")));

  QByteArray qrc =
      "<!-- Written by qs_make_menu_pictures: do not edit. -->\n"
      "<RCC>\n  <qresource prefix=\"/menu\">\n";
  for (const qs::MenuPictureCatalogue::Entry& entry : qs::MenuPictureCatalogue::all()) {
    const QString file = QStringLiteral("pictures/%1.png").arg(entry.name);
    if (!entry.draw().save(dir.filePath(file), "PNG"))
      return fail(QStringLiteral("cannot write %1").arg(dir.filePath(file)));
    qrc += "    <file>" + file.toUtf8() + "</file>\n";
  }
  qrc += "  </qresource>\n</RCC>\n";
  QFile qrcFile(dir.filePath(QStringLiteral("menupictures.qrc")));
  if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc) != qrc.size())
    return fail(QStringLiteral("cannot write %1").arg(qrcFile.fileName()));
  std::printf("qs_make_menu_pictures: %lld pictures in %s\n",
              static_cast<long long>(qs::MenuPictureCatalogue::all().size()),
              qPrintable(dir.filePath(QStringLiteral("pictures"))));
  return 0;
}
