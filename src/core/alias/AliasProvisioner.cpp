#include "alias/AliasProvisioner.h"

#include "log/LogCategories.h"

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
  createMssqlAliases({mssqlAlias(aliasName, databaseName, serverName)});
}

void AliasProvisioner::createMssqlAliases(const QVector<Alias>& aliases) {
  if (!enabled_ || aliases.isEmpty()) return;
  if (!holdWrites_) {
    file_.replaceAliases(aliases);
    for (const Alias& alias : aliases)
      qCInfo(lcAlias).noquote() << QStringLiteral("%1 gravado em %2: base %3, servidor %4")
                                       .arg(alias.name, file_.path(),
                                            alias.param(QStringLiteral("DATABASE NAME")),
                                            alias.param(QStringLiteral("SERVER NAME")));
    return;
  }
  // Refused before the file is read, as when saving.
  for (const Alias& alias : aliases) AliasConfig::validate(alias);
  if (!heldConfig_) heldConfig_ = file_.read();
  for (const Alias& alias : aliases) heldConfig_->replaceAlias(alias);
  held_ << aliases;
}

std::optional<Alias> AliasProvisioner::find(const QString& name) const {
  return heldConfig_ ? heldConfig_->find(name) : file_.find(name);
}

void AliasProvisioner::createAliasNameQvxGeral(const QString& serverName) {
  const QString name = QString::fromLatin1(kCentralAliasName);
  if (serverName.isEmpty() || !enabled_) {
    qCInfo(lcAlias).noquote() << name << "mantido em" << file_.path()
                              << (enabled_ ? "(sem nome de servidor)"
                                           : "(a versão servidor não grava aliases)");
    return;
  }
  // Alias and database share the name, giving "DATABASE NAME=QVXGERAL".
  createMssqlAlias(name, name, serverName);
}

}  // namespace qs
