/*
 * Builds the suite's MSSQL alias from a name, a database and a server, and has the alias file put
 * it in place of any alias with that name.
 */
#include "alias/AliasProvisioner.h"

namespace qs {

Alias AliasProvisioner::mssqlAlias(const QString& aliasName, const QString& databaseName,
                                   const QString& serverName) {
  return Alias{
      aliasName,
      QStringLiteral("MSSQL"),
      {QStringLiteral("DATABASE NAME=") + databaseName, QStringLiteral("TDS PACKET SIZE=8192"),
       QStringLiteral("SERVER NAME=") + serverName, QStringLiteral("USER NAME=QVX_ADM")}};
}

void AliasProvisioner::createMssqlAlias(const QString& aliasName, const QString& databaseName,
                                        const QString& serverName) {
  // The switch is tested here, where both creating methods pass, so it holds back the central
  // alias too.
  if (!enabled_) return;
  file_.replaceAlias(mssqlAlias(aliasName, databaseName, serverName));
}

void AliasProvisioner::createAliasNameQvxGeral(const QString& serverName) {
  if (serverName.isEmpty()) return;
  const QString name = QStringLiteral("QVXGERAL");
  createMssqlAlias(name, name, serverName);
}

}  // namespace qs
