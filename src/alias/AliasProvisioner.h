#pragma once

#include <QString>

#include "alias/AliasFile.h"

namespace qs {

// Keeps the computer's aliases pointing at the servers the central tables
// name. Disabled (the server build), every operation does nothing.
class AliasProvisioner {
 public:
  AliasProvisioner(AliasFile file, bool enabled) : file_(std::move(file)), enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  const AliasFile& file() const { return file_; }

  // The central alias "QVXGERAL" for the given server; nothing when the
  // server name is empty.
  void createAliasNameQvxGeral(const QString& serverName);

  // Re-creates one alias of the suite: driver "MSSQL" and the four
  // parameters DATABASE NAME, TDS PACKET SIZE, SERVER NAME, USER NAME in that
  // order, saved at once. Does nothing when disabled. Throws AliasError.
  void createMssqlAlias(const QString& aliasName, const QString& databaseName,
                        const QString& serverName);

  // The alias createMssqlAlias writes.
  static Alias mssqlAlias(const QString& aliasName, const QString& databaseName,
                          const QString& serverName);

 private:
  AliasFile file_;
  bool enabled_;
};

}  // namespace qs
