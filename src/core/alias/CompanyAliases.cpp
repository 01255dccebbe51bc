#include "alias/CompanyAliases.h"

#include "alias/AliasConfig.h"
#include "alias/AliasProvisioner.h"
#include "db/CachedQuery.h"
#include "platform/Error.h"

namespace qs {

namespace {

using Server = CompanyAliases::Server;
using Operation = CompanyAliases::Operation;

const CompanyDatabase& kContab = companyDatabase(Server::Accounting);
const CompanyDatabase& kFactura = companyDatabase(Server::Billing);
const CompanyDatabase& kSalarios = companyDatabase(Server::Payroll);
const CompanyDatabase& kEspecif01 = companyDatabase(Server::Specific01);
const CompanyDatabase& kEspecif02 = companyDatabase(Server::Specific02);

const QVector<Operation> kAllOperations{
    Operation::GestVendas,     Operation::Contab,    Operation::Factura,  Operation::Salarios,
    Operation::TpxSalStandard, Operation::Especif01, Operation::Especif02};

}  // namespace

CompanyAliases::CompanyAliases(AliasProvisioner& provisioner, CachedQuery& companies,
                               const Query& companyList)
    : provisioner_(provisioner), companies_(companies), companyList_(companyList) {}

CompanyAliases::ServerNames CompanyAliases::serversOfRow() const {
  ServerNames servers;
  // The server build reads EMPRESAS without these columns and keeps no names.
  if (!provisioner_.enabled()) return servers;
  for (size_t i = 0; i < servers.size(); ++i)
    servers[i] = companies_.text(QString::fromLatin1(kCompanyDatabases[i].serverColumn));
  return servers;
}

void CompanyAliases::storeServerNames() {
  if (!provisioner_.enabled()) return;
  serverNames_ = serversOfRow();
  serverNamesCompany_ = companies_.integer(QStringLiteral("EMPNRO"));
}

QString CompanyAliases::serverName(Server server) const { return serverNames_.at(size_t(server)); }

void CompanyAliases::check(const QString& aliasName, const QString& databaseName,
                           const QString& server, const char* column) const {
  try {
    AliasConfig::validate(AliasProvisioner::mssqlAlias(aliasName, databaseName, server));
  } catch (const Error& e) {
    if (e.category() != Error::Category::Alias) throw;
    throw Error(Error::Category::Alias,
                QStringLiteral("%1 Empresa %2 (%3), coluna %4.")
                    .arg(e.text())
                    .arg(companies_.integer(QStringLiteral("EMPNRO")))
                    .arg(companies_.text(QStringLiteral("NOME")), QString::fromLatin1(column)));
  }
}

QString CompanyAliases::plannedText(const Plan& plan, const QString& column) const {
  for (const auto& [filled, name] : plan.fills)
    if (filled == column) return name;
  return companies_.text(column);
}

void CompanyAliases::planCompanyAlias(Plan& plan, const CompanyDatabase& database) const {
  const QString aliasName = companies_.text(QString::fromLatin1(database.aliasColumn));
  // A database name without an alias name gives no alias to create.
  if (aliasName.isEmpty()) return;
  const QString databaseColumn = QString::fromLatin1(database.databaseColumn);
  QString databaseName = companies_.text(databaseColumn);
  const bool fill = databaseName.isEmpty();
  if (fill) databaseName = aliasName;
  const QString server = plan.servers.at(size_t(database.server));
  // Piece by piece, so that a refusal names the column its text came from.
  check(aliasName, {}, {}, database.aliasColumn);
  check(aliasName, databaseName, {}, fill ? database.aliasColumn : database.databaseColumn);
  check(aliasName, databaseName, server, database.serverColumn);
  if (fill) plan.fills.append({databaseColumn, aliasName});
  plan.aliases << AliasProvisioner::mssqlAlias(aliasName, databaseName, server);
}

void CompanyAliases::planFixedAlias(Plan& plan, const QString& name, Server server) const {
  // The server name is the one text of the company's in it.
  const QString serverName = plan.servers.at(size_t(server));
  check(name, name, serverName, companyDatabase(server).serverColumn);
  plan.aliases << AliasProvisioner::mssqlAlias(name, name, serverName);
}

CompanyAliases::Plan CompanyAliases::plan(QVector<Operation> operations,
                                          const ServerNames& servers) const {
  Plan plan{std::move(operations), servers, {}, {}};
  if (!provisioner_.enabled()) return plan;
  for (const Operation operation : plan.operations) {
    switch (operation) {
      case Operation::GestVendas:
        if (companyList_.text(QStringLiteral("GESTVENDAS")) != QLatin1String("N"))
          planFixedAlias(plan, QStringLiteral("QVXGESVENDAS"), Server::Billing);
        break;
      case Operation::Contab:
        planCompanyAlias(plan, kContab);
        break;
      case Operation::Factura:
        planCompanyAlias(plan, kFactura);
        break;
      case Operation::Salarios:
        planCompanyAlias(plan, kSalarios);
        break;
      case Operation::TpxSalStandard:
        // After the payroll: a database name it fills counts here.
        if (!plannedText(plan, QString::fromLatin1(kSalarios.databaseColumn)).isEmpty())
          planFixedAlias(plan, QStringLiteral("TPXSALSTANDARD"), Server::Payroll);
        break;
      case Operation::Especif01:
        planCompanyAlias(plan, kEspecif01);
        break;
      case Operation::Especif02:
        planCompanyAlias(plan, kEspecif02);
        break;
    }
  }
  return plan;
}

void CompanyAliases::write(const Plan& plan) {
  if (!provisioner_.enabled()) return;
  if (plan.fills.isEmpty()) {
    provisioner_.createMssqlAliases(plan.aliases);
    return;
  }
  // That column alone, and only while it is still empty: another program
  // may have filled it since start-up, and then its name is the one kept,
  // and the one the alias takes, checked like the others.
  for (const auto& [column, name] : plan.fills) companies_.fillIfEmpty(column, name);
  provisioner_.createMssqlAliases(this->plan(plan.operations, plan.servers).aliases);
}

void CompanyAliases::create(QVector<Operation> operations) {
  write(plan(std::move(operations), serverNames_));
}

void CompanyAliases::CreateAliasNameGestVendas() { create({Operation::GestVendas}); }
void CompanyAliases::CreateAliasNameContab() { create({Operation::Contab}); }
void CompanyAliases::CreateAliasNameFactura() { create({Operation::Factura}); }
void CompanyAliases::CreateAliasNameSalarios() { create({Operation::Salarios}); }
void CompanyAliases::CreateAliasNameTpxSalStandard() { create({Operation::TpxSalStandard}); }
void CompanyAliases::CreateAliasNameEspecif01() { create({Operation::Especif01}); }
void CompanyAliases::CreateAliasNameEspecif02() { create({Operation::Especif02}); }

void CompanyAliases::CreateAlias() { create(kAllOperations); }

CompanyAliases::Plan CompanyAliases::launchPlan() const {
  return plan(kAllOperations, serversOfRow());
}

void CompanyAliases::createEarlyAliases() {
  if (!provisioner_.enabled()) return;
  if (!serverNamesCompany_ || !companies_.hasCurrentRow() ||
      companies_.integer(QStringLiteral("EMPNRO")) != *serverNamesCompany_)
    return;
  create({Operation::Contab, Operation::Factura, Operation::Especif01, Operation::Especif02});
}

}  // namespace qs
