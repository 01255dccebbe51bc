#include "app/MenuWindowModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

#include "platform/OwnProcess.h"

namespace qs {

int runMenuWindowModule(int argc, char** argv, const Variant& variant) {
  // There is no QCoreApplication yet to ask: the window's QApplication is
  // made inside the module.
  const QString folder = OwnProcess::programFolder(argv[0]);
  const QString file = QStringLiteral(QS_WINDOW_MODULE_FILE);
  QStringList places{folder, QDir::cleanPath(folder + QStringLiteral("/") +
                                             QStringLiteral(QS_WINDOW_MODULE_FROM_BIN))};
  places.removeDuplicates();
  QStringList errors;
  for (const QString& place : places) {
    QLibrary module(QDir(place).filePath(file));
    if (!QFileInfo::exists(module.fileName())) continue;
    if (!module.load()) {
      errors << module.errorString();
      continue;
    }
    const auto entry = reinterpret_cast<MenuWindowEntry>(module.resolve(kMenuWindowEntry));
    if (!entry) {
      errors << module.errorString();
      continue;
    }
    // Never unloaded: Qt's plugins and the application's statics refer to it
    // until the process ends.
    return entry(argc, argv, &variant);
  }
  if (errors.isEmpty())
    errors << QStringLiteral("não existe em %1").arg(places.join(QStringLiteral(" nem em ")));
  std::fprintf(stderr, "%s: não foi possível carregar a janela do programa (%s): %s\n",
               variant.programName.toLocal8Bit().constData(), file.toLocal8Bit().constData(),
               errors.join(QStringLiteral("; ")).toLocal8Bit().constData());
  return 1;
}

}  // namespace qs
