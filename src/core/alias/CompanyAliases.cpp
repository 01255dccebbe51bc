#include "alias/CompanyAliases.h"

#include "alias/AliasConfig.h"
#include "alias/AliasProvisioner.h"
#include "db/CachedQuery.h"
#include "platform/Error.h"

namespace qs {

namespace {

using Server = CompanyAliases::Server;

const CompanyDatabase& kContab = companyDatabase(Server::Accounting);
const CompanyDatabase& kFactura = companyDatabase(Server::Billing);
const CompanyDatabase& kSalarios = companyDatabase(Server::Payroll);
const CompanyDatabase& kEspecif01 = companyDatabase(Server::Specific01);
const CompanyDatabase& kEspecif02 = companyDatabase(Server::Specific02);

}  // namespace

CompanyAliases::CompanyAliases(AliasProvisioner& provisioner, CachedQuery& companies,
                               const Query& companyList)
    : provisioner_(provisioner), companies_(companies), companyList_(companyList) {}

void CompanyAliases::storeServerNames() {
  // The server build reads EMPRESAS without these columns and keeps no names.
  if (!provisioner_.enabled()) return;
  for (size_t i = 0; i < serverNames_.size(); ++i)
    serverNames_[i] = companies_.text(QString::fromLatin1(kCompanyDatabases[i].serverColumn));
  serverNamesCompany_ = companies_.integer(QStringLiteral("EMPNRO"));
}

QString CompanyAliases::serverName(Server server) const { return serverNames_.at(size_t(server)); }

void CompanyAliases::checkCompanyAlias(const CompanyDatabase& database, const QString& aliasName,
                                       const QString& databaseName,
                                       const QString& databaseFrom) const {
  // Piece by piece, so that a refusal names the column its text came from.
  const QString server = serverName(database.server);
  const struct {
    QString databaseName;
    QString server;
    QString column;
  } steps[] = {
      {{}, {}, QString::fromLatin1(database.aliasColumn)},
      {databaseName, {}, databaseFrom},
      {databaseName, server, QString::fromLatin1(database.serverColumn)},
  };
  for (const auto& step : steps) {
    try {
      AliasConfig::validate(
          AliasProvisioner::mssqlAlias(aliasName, step.databaseName, step.server));
    } catch (const Error& e) {
      if (e.category() != Error::Category::Alias) throw;
      throw Error(Error::Category::Alias,
                  QStringLiteral("%1 Empresa %2 (%3), coluna %4.")
                      .arg(e.text())
                      .arg(companies_.integer(QStringLiteral("EMPNRO")))
                      .arg(companies_.text(QStringLiteral("NOME")), step.column));
    }
  }
}

void CompanyAliases::createCompanyAlias(const CompanyDatabase& database) {
  if (!provisioner_.enabled()) return;
  const QString aliasColumn = QString::fromLatin1(database.aliasColumn);
  const QString databaseColumn = QString::fromLatin1(database.databaseColumn);
  const QString aliasName = companies_.text(aliasColumn);
  // A database name without an alias name gives no alias to create.
  if (aliasName.isEmpty()) return;
  QString databaseName = companies_.text(databaseColumn);
  if (databaseName.isEmpty()) {
    // Before the row is written: a name that the alias file refuses must not
    // reach the central database either.
    checkCompanyAlias(database, aliasName, aliasName, aliasColumn);
    // That column alone, and only while it is still empty: another program
    // may have filled it since start-up, and then its name is the one kept,
    // and the one the alias takes.
    companies_.fillIfEmpty(databaseColumn, aliasName);
    databaseName = companies_.text(databaseColumn);
  }
  checkCompanyAlias(database, aliasName, databaseName, databaseColumn);
  provisioner_.createMssqlAlias(aliasName, databaseName, serverName(database.server));
}

void CompanyAliases::createFixedAlias(const QString& name, Server server) {
  provisioner_.createMssqlAlias(name, name, serverName(server));
}

void CompanyAliases::CreateAliasNameGestVendas() {
  if (!provisioner_.enabled()) return;
  if (companyList_.text(QStringLiteral("GESTVENDAS")) == QLatin1String("N")) return;
  createFixedAlias(QStringLiteral("QVXGESVENDAS"), Server::Billing);
}

void CompanyAliases::CreateAliasNameContab() { createCompanyAlias(kContab); }
void CompanyAliases::CreateAliasNameFactura() { createCompanyAlias(kFactura); }
void CompanyAliases::CreateAliasNameSalarios() { createCompanyAlias(kSalarios); }
void CompanyAliases::CreateAliasNameEspecif01() { createCompanyAlias(kEspecif01); }
void CompanyAliases::CreateAliasNameEspecif02() { createCompanyAlias(kEspecif02); }

void CompanyAliases::CreateAliasNameTpxSalStandard() {
  if (!provisioner_.enabled()) return;
  if (companies_.text(QString::fromLatin1(kSalarios.databaseColumn)).isEmpty()) return;
  createFixedAlias(QStringLiteral("TPXSALSTANDARD"), Server::Payroll);
}

void CompanyAliases::CreateAlias() {
  CreateAliasNameGestVendas();
  CreateAliasNameContab();
  CreateAliasNameFactura();
  // Before the standard payroll: a database name it fills counts there.
  CreateAliasNameSalarios();
  CreateAliasNameTpxSalStandard();
  CreateAliasNameEspecif01();
  CreateAliasNameEspecif02();
}

void CompanyAliases::createEarlyAliases() {
  if (!provisioner_.enabled()) return;
  if (!serverNamesCompany_ || !companies_.hasCurrentRow() ||
      companies_.integer(QStringLiteral("EMPNRO")) != *serverNamesCompany_)
    return;
  CreateAliasNameContab();
  CreateAliasNameFactura();
  CreateAliasNameEspecif01();
  CreateAliasNameEspecif02();
}

}  // namespace qs
