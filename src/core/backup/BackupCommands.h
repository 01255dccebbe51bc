#pragma once

#include <QString>
#include <QStringList>

namespace qs {

// The station's backup commands file (Programas/Computador/Copias.Txt), which
// the backup screen only shows, for the user to read.
struct BackupCommands {
  // The most of the file that is read and shown: a file of hundreds of
  // megabytes would hold the screen for a minute and take gigabytes.
  static constexpr qint64 kShownBytes = qint64(1) << 20;

  bool present = false;  // false when no file is there: the list is hidden
  QStringList lines;     // one per line of the file, in order

  // Reads the file now. A file that is there but cannot be read gives one
  // line saying so, with the file system's reason. Lines are decoded and
  // split as the station's other files are. Of a file longer than
  // kShownBytes only the whole lines within them are read, and a last line
  // says how many bytes were left out.
  static BackupCommands read(const QString& path);
};

}  // namespace qs
