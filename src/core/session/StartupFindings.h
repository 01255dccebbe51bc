#pragma once

#include <QString>
#include <memory>

#include "db/Connection.h"
#include "station/MenuSettings.h"
#include "station/StationIdentity.h"

namespace qs {

// What start-up found, as far as it got: the station's identity and its
// settings, the central connection it opened and the schema version stored
// there. The session of the main window is made from it.
struct StartupFindings {
  StationIdentity identity;
  MenuSettings settings;
  std::unique_ptr<Connection> connection;  // null until opened
  QString storedVersion;
  // A station check's: the version row was missing, which start-up would
  // write.
  bool versionRowMissing = false;
};

}  // namespace qs
