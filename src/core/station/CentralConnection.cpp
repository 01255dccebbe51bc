/*
 * Turns the central alias, the menu settings and a login into the parameters for
 * Connection::open(). The alias supplies the server and the database; the settings supply the
 * engine, data folder, driver and lock timeout. An alias that is missing or incomplete is refused
 * with a DbError naming the alias file, before an engine is tried.
 */
#include "station/CentralConnection.h"

#include "alias/AliasFile.h"
#include "db/DbError.h"

namespace qs {

ConnectionParams CentralConnection::params(const StationRoot& root, const MenuSettings& settings,
                                           const QString& userName, const QString& password) {
  // Looks the alias up in the file itself. Start-up passes its provisioner's alias to the other
  // overload instead, which lets a station check connect through an alias whose writing is held
  // back.
  return params(AliasFile(root.aliasFile()).find(QString::fromLatin1(kAliasName)), root, settings,
                userName, password);
}

ConnectionParams CentralConnection::params(const std::optional<Alias>& alias,
                                           const StationRoot& root, const MenuSettings& settings,
                                           const QString& userName, const QString& password) {
  const QString aliasName = QString::fromLatin1(kAliasName);
  if (!alias)
    throw DbError(
        DbError::Kind::Connection,
        QStringLiteral("O alias %1 não está definido em %2.").arg(aliasName, root.aliasFile()));

  ConnectionParams p;
  p.engine = settings.engine;
  p.serverName = alias->param(QStringLiteral("SERVER NAME"));
  p.databaseName = alias->param(QStringLiteral("DATABASE NAME"));
  // Without a server the engines would fall back on a default one (a local
  // socket, a file beside the data folder) and the menu would work on a
  // database nobody meant.
  if (p.serverName.isEmpty())
    throw DbError(
        DbError::Kind::Connection,
        QStringLiteral("O alias %1 em %2 não tem SERVER NAME.").arg(aliasName, root.aliasFile()));
  // Tested after the server, so an alias lacking both is reported for SERVER NAME alone.
  if (p.databaseName.isEmpty())
    throw DbError(
        DbError::Kind::Connection,
        QStringLiteral("O alias %1 em %2 não tem DATABASE NAME.").arg(aliasName, root.aliasFile()));
  p.userName = userName;
  p.password = password;
  // Filled in whatever the engine is. readOnly keeps its default here; start-up sets it on the
  // returned parameters.
  p.sqliteDataFolder = root.resolve(settings.dataFolder);
  p.odbcDriver = settings.odbcDriver;
  p.lockTimeoutSeconds = settings.lockTimeoutSeconds;
  return p;
}

std::unique_ptr<Connection> CentralConnection::open(const StationRoot& root,
                                                    const MenuSettings& settings,
                                                    const QString& userName,
                                                    const QString& password) {
  return Connection::open(params(root, settings, userName, password));
}

}  // namespace qs
