#pragma once

#include <QStringList>

#include "platform/Variant.h"
#include "station/LogSettings.h"
#include "station/StationIdentity.h"
#include "station/StationRoot.h"

namespace qs {

// What a start and a launch of the menu write on the station, tried for the
// user who runs the check without writing anything: the alias file, its
// temporary copy and its lock (the workstation build rewrites it at every
// start and launch), the diagnostic log and its lock, and on a workstation
// ("P") the programs folder the update copies into. Each problem is one
// text that says what may not be written, by whom, and how to mend it.
class StationAccess {
 public:
  StationAccess(const StationRoot& root, const Variant& variant);

  struct Result {
    QStringList writable;  // as the report names them: "Aliases.cfg", "Registos/", "Programas/"
    QStringList problems;
  };
  Result check(const StationIdentity& identity, const LogSettings& log) const;

  // "O utilizador ana", or "Este utilizador" where the system names none:
  // who a problem of this station's files or database is about.
  static QString who();

 private:
  // A path below the root as relative to it, another as it stands.
  QString shown(const QString& path) const;
  QString aliasProblem() const;
  QString logProblem(const LogSettings& log) const;
  QString programsProblem() const;

  // Copies: both are small, and a caller's temporary must not dangle here.
  StationRoot root_;
  Variant variant_;
};

}  // namespace qs
