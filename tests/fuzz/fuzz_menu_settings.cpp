// Menu.ini as the settings read it, through QSettings in INI format. Each
// input is a file of its own name: QSettings keeps files it has read.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "db/DbError.h"
#include "db/Engine.h"
#include "station/MenuSettings.h"
#include "station/StationRoot.h"

using qs::MenuSettings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir folder;
  static quint64 runs = 0;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("Menu-%1.ini").arg(++runs));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
      std::abort();
  }
  const MenuSettings settings = MenuSettings::load(path);
  QFile::remove(path);
  // What start-up does with the values: choose the engine, find the data folder.
  try {
    qs::makeEngine(settings.engine);
  } catch (const qs::DbError&) {
  }
  qs::StationRoot(QStringLiteral("/station")).resolve(settings.dataFolder);
  return 0;
}
