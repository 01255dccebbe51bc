#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "backup/BackupCommands.h"
#include "backup/BackupScript.h"
#include "station/StationRoot.h"

namespace qs {

class Connection;
class Query;

// What the backup screen works with while it is open: the backup path of the
// company list's current row (UTILEMPR.PATHCOPIAS of the user and company),
// the station's commands file and the central connection the script runs
// on. Everything is read again each time it is asked for.
class BackupSession {
 public:
  BackupSession(const Query& companyList, StationRoot root, Connection& connection);

  // PATHCOPIAS of the current row as stored; empty without a current row.
  QString storedPath() const;
  // The file a stored path names (relative paths below the station root),
  // when a file, not a folder, is there.
  std::optional<QString> scriptFile(const QString& storedPath) const;
  // What the screen says when no script is there.
  static QString missingScriptMessage(const QString& storedPath);

  BackupCommands commands() const;

  // The script the current row names, read now; none when no file is
  // there. Throws a backup Error.
  std::optional<BackupScript> readScript() const;
  // Runs it on a connection of its own with the central connection's login
  // (BackupScript::run). Throws the engine's DbError.
  void run(const BackupScript& script) const;

 private:
  const Query& companyList_;
  StationRoot root_;
  Connection& connection_;
};

}  // namespace qs
