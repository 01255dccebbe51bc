#include "app/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

namespace qs {

void setDesktopIdentity(const Variant& variant) {
  const QString entry = variant.serverBuild ? QStringLiteral("quilletsoft-menu-srv")
                                            : QStringLiteral("quilletsoft-menu");
  QGuiApplication::setApplicationName(variant.programName);
  QGuiApplication::setDesktopFileName(entry);
  // The entry's own SVG, built into the program (packaging/CMakeLists.txt).
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(entry)));
}

}  // namespace qs
