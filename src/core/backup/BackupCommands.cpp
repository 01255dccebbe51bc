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
  const RegularFile::Contents file = RegularFile::read(path, kShownBytes);
  if (file.status == RegularFile::Status::Missing) return commands;
  commands.present = true;
  if (file.status == RegularFile::Status::Read && file.size > file.bytes.size()) {
    // Whole lines only, unless the first line alone is longer than that.
    const qsizetype lineEnd = file.bytes.lastIndexOf('\n');
    const QByteArray shown = lineEnd < 0 ? file.bytes : file.bytes.left(lineEnd + 1);
    commands.lines = StationFiles::splitLines(shown);
    commands.lines << QStringLiteral("... (o resto do ficheiro, %1 bytes, não é mostrado)")
                          .arg(file.size - shown.size());
  } else if (file.status == RegularFile::Status::Read)
    commands.lines = StationFiles::splitLines(file.bytes);
  else
    commands.lines << QStringLiteral("Não foi possível ler o ficheiro %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.error);
  return commands;
}

}  // namespace qs
