#include "backup/BackupCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "station/StationFiles.h"

namespace qs {

BackupCommands BackupCommands::read(const QString& path) {
  BackupCommands commands;
  // A folder, or a pipe that would keep the screen waiting, is no file.
  if (!QFileInfo(path).isFile()) return commands;
  commands.present = true;
  QFile file(path);
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    commands.lines << QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString());
    return commands;
  }
  commands.lines = StationFiles::splitLines(bytes);
  return commands;
}

}  // namespace qs
