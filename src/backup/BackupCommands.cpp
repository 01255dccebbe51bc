#include "backup/BackupCommands.h"

#include <QDir>
#include <QFileInfo>

#include "platform/RegularFile.h"
#include "station/StationFiles.h"

namespace qs {

BackupCommands BackupCommands::read(const QString& path) {
  BackupCommands commands;
  // A folder of that name is no file, as no file at all.
  if (QFileInfo(path).isDir()) return commands;
  const RegularFile::Contents file = RegularFile::read(path);
  if (file.status == RegularFile::Status::Missing) return commands;
  commands.present = true;
  if (file.status == RegularFile::Status::Read)
    commands.lines = StationFiles::splitLines(file.bytes);
  else
    commands.lines << QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.error);
  return commands;
}

}  // namespace qs
