#pragma once

#include <QString>

#include "log/LogFile.h"
#include "log/LogLevel.h"

namespace qs {

// The diagnostic log of the running program: a Qt message handler that
// writes every message, the program's own categories (LogCategories.h) and
// Qt's own warnings alike, as one line each (LogLine.h) to a shared LogFile.
// At start, once the station root is known:
//
//   const LogSettings log = LogSettings::load(root.settingsFile());
//   DiagnosticLog::install(logFilePath(root, log, variant.programName), log.level);
//
// Qt's own messages still reach the handler that was there before (the
// terminal); the program's own lines go to the file only. Qt's own messages
// are cleaned of the secrets SecretGuard keeps out, on both ways; the
// program's own lines are written as they are.
class DiagnosticLog {
 public:
  // From now on every message goes to the file at `path`; debug lines of the
  // program's categories only at Level::Debug. Returns at once whether or not
  // the file can be written: see LogFile for what happens then.
  static void install(const QString& path, LogLevel level, LogLimits limits = {});
  // Back to the handler that was there before install(), and no filter.
  static void uninstall();
  // The file being written; empty when none is installed.
  static QString path();
};

}  // namespace qs
