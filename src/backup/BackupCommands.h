#pragma once

#include <QString>
#include <QStringList>

namespace qs {

// The station's backup commands file (Programas/Computador/Copias.Txt), which
// the backup screen only shows, for the user to read.
struct BackupCommands {
  bool present = false;  // false when no file is there: the list is hidden
  QStringList lines;     // one per line of the file, in order

  // Reads the file now. A file that is there but cannot be read gives one
  // line saying so, with the file system's reason. Lines are decoded and
  // split as the station's other files are.
  static BackupCommands read(const QString& path);
};

}  // namespace qs
