#pragma once

#include <QString>

namespace qs {

// Which computer this is, read once at start-up from the station files.
struct StationIdentity {
  QString computerName;  // at most 40 characters (server build 30)
  QString stationType;   // "P" workstation, "S" server; compared exactly
  QString serverName;    // database server of the central database, at most 40
};

}  // namespace qs
