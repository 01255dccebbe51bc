#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "alias/Alias.h"
#include "db/Connection.h"
#include "station/MenuSettings.h"
#include "station/StationRoot.h"

namespace qs {

// The connection to the central database, reached through the alias
// "QVXGERAL" of the station's alias file: the alias names the server and the
// database, Menu.ini the engine behind it, the credential library the login.
class CentralConnection {
 public:
  static constexpr auto kAliasName = kCentralAliasName;

  // What opening the central database needs. Throws DbError when the alias is
  // missing or names no server or no database; an alias Error when the alias file
  // cannot be read.
  static ConnectionParams params(const StationRoot& root, const MenuSettings& settings,
                                 const QString& userName, const QString& password);
  // The same for an alias already found (nullopt: the file holds none).
  static ConnectionParams params(const std::optional<Alias>& alias, const StationRoot& root,
                                 const MenuSettings& settings, const QString& userName,
                                 const QString& password);
  // Opens it; throws DbError with the engine's text when the engine refuses.
  static std::unique_ptr<Connection> open(const StationRoot& root, const MenuSettings& settings,
                                          const QString& userName, const QString& password);
};

}  // namespace qs
