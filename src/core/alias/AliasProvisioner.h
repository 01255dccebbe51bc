#pragma once

#include <QString>
#include <optional>

#include "alias/AliasFile.h"

namespace qs {

// Keeps the computer's aliases pointing at the servers the central tables
// name. Disabled (the server build), every operation does nothing.
class AliasProvisioner {
 public:
  AliasProvisioner(AliasFile file, bool enabled) : file_(std::move(file)), enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  const AliasFile& file() const { return file_; }

  // From now on each change is worked out on the file as it stands, with the
  // same refusals, and kept in memory instead of saved (a station check).
  void holdWrites() { holdWrites_ = true; }
  // The changes held back so far, in order; empty when none.
  const QVector<Alias>& heldAliases() const { return held_; }
  // The alias of that name as the file holds it once the held changes are
  // made; nullopt when there is none. Throws an alias Error like reading.
  std::optional<Alias> find(const QString& name) const;

  // The central alias "QVXGERAL" for the given server; nothing when the
  // server name is empty.
  void createAliasNameQvxGeral(const QString& serverName);

  // Re-creates one alias of the suite: driver "MSSQL" and the four
  // parameters DATABASE NAME, TDS PACKET SIZE, SERVER NAME, USER NAME in that
  // order, saved at once. Does nothing when disabled. Throws an alias Error.
  void createMssqlAlias(const QString& aliasName, const QString& databaseName,
                        const QString& serverName);
  // Re-creates several aliases, made by mssqlAlias(), in order and in one
  // save of the file: all of them or, when one is refused or the save fails,
  // none. Does nothing when disabled. Throws an alias Error.
  void createMssqlAliases(const QVector<Alias>& aliases);

  // The alias createMssqlAlias writes.
  static Alias mssqlAlias(const QString& aliasName, const QString& databaseName,
                          const QString& serverName);

 private:
  AliasFile file_;
  bool enabled_;
  bool holdWrites_ = false;
  std::optional<AliasConfig> heldConfig_;  // the file with the held changes made
  QVector<Alias> held_;
};

}  // namespace qs
