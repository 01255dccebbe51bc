/*
 * Builds MSSQL aliases and either saves each at once through the alias file or, while writes are
 * held, applies it to a copy in memory. The central alias takes the same path through
 * createMssqlAlias(). Once that copy exists, find() answers from it, so lookups see the held
 * changes.
 */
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
  if (!enabled_) return;
  const Alias alias = mssqlAlias(aliasName, databaseName, serverName);
  if (!holdWrites_) {
    file_.replaceAlias(alias);
    qCInfo(lcAlias).noquote() << QStringLiteral("%1 gravado em %2: base %3, servidor %4")
                                     .arg(aliasName, file_.path(), databaseName, serverName);
    return;
  }
  AliasConfig::validate(alias);  // refused before the file is read, as when saving
  // Only the first held change reads the file; later ones build on the copy. Holding one name
  // twice leaves one alias there but two entries in held_.
  if (!heldConfig_) heldConfig_ = file_.read();
  heldConfig_->replaceAlias(alias);
  // Comes last, so a refused alias or failed read is not listed.
  held_ << alias;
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
