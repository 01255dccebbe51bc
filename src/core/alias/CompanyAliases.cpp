#include "alias/CompanyAliases.h"

#include "alias/AliasConfig.h"
#include "alias/AliasProvisioner.h"
#include "db/CachedQuery.h"
#include "platform/Error.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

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
const QVector<Operation> kEarlyOperations{Operation::Contab, Operation::Factura,
                                          Operation::Especif01, Operation::Especif02};

}  // namespace

CompanyAliases::CompanyAliases(AliasProvisioner& provisioner, Connection& connection)
    : provisioner_(provisioner), connection_(connection) {}

CompanyAliases::ServerNames CompanyAliases::serversOf(const Record& company) const {
  ServerNames servers;
  // The server build reads EMPRESAS without these columns and keeps no names.
  if (!provisioner_.enabled()) return servers;
  for (size_t i = 0; i < servers.size(); ++i)
    servers[i] = company.text(QString::fromLatin1(kCompanyDatabases[i].serverColumn));
  return servers;
}

void CompanyAliases::check(const Plan& plan, const QString& aliasName, const QString& databaseName,
                           const QString& server, const char* column) const {
  try {
    AliasConfig::validate(AliasProvisioner::mssqlAlias(aliasName, databaseName, server));
  } catch (const Error& e) {
    if (e.category() != Error::Category::Alias) throw;
    throw Error(Error::Category::Alias,
                QStringLiteral("%1 Empresa %2 (%3), coluna %4.")
                    .arg(e.text())
                    .arg(plan.company.integer(QStringLiteral("EMPNRO")))
                    .arg(plan.company.text(QStringLiteral("NOME")), QString::fromLatin1(column)));
  }
}

QString CompanyAliases::plannedText(const Plan& plan, const QString& column) const {
  for (const auto& [filled, name] : plan.fills)
    if (filled == column) return name;
  return plan.company.text(column);
}

void CompanyAliases::planCompanyAlias(Plan& plan, const CompanyDatabase& database) const {
  const QString aliasName = plan.company.text(QString::fromLatin1(database.aliasColumn));
  // A database name without an alias name gives no alias to create.
  if (aliasName.isEmpty()) return;
  const QString databaseColumn = QString::fromLatin1(database.databaseColumn);
  QString databaseName = plan.company.text(databaseColumn);
  const bool fill = databaseName.isEmpty();
  if (fill) databaseName = aliasName;
  const QString server = plan.servers.at(size_t(database.server));
  // Piece by piece, so that a refusal names the column its text came from.
  check(plan, aliasName, {}, {}, database.aliasColumn);
  check(plan, aliasName, databaseName, {}, fill ? database.aliasColumn : database.databaseColumn);
  check(plan, aliasName, databaseName, server, database.serverColumn);
  if (fill) plan.fills.append({databaseColumn, aliasName});
  plan.aliases << AliasProvisioner::mssqlAlias(aliasName, databaseName, server);
}

void CompanyAliases::planFixedAlias(Plan& plan, const QString& name, Server server) const {
  // The server name is the one text of the company's in it.
  const QString serverName = plan.servers.at(size_t(server));
  check(plan, name, name, serverName, companyDatabase(server).serverColumn);
  plan.aliases << AliasProvisioner::mssqlAlias(name, name, serverName);
}

CompanyAliases::Plan CompanyAliases::plan(QVector<Operation> operations, const Record& company,
                                          const Record& companyList,
                                          const ServerNames& servers) const {
  Plan plan{std::move(operations), company, companyList, servers, {}, {}};
  if (!provisioner_.enabled()) return plan;
  for (const Operation operation : plan.operations) {
    switch (operation) {
      case Operation::GestVendas:
        if (plan.companyList.text(QStringLiteral("GESTVENDAS")) != QLatin1String("N"))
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

CompanyAliases::Plan CompanyAliases::launchPlan(const Record& company,
                                                const Record& companyList) const {
  return plan(kAllOperations, company, companyList, serversOf(company));
}

CompanyAliases::Plan CompanyAliases::earlyPlan(const Record& company,
                                               const ServerNames& servers) const {
  return plan(kEarlyOperations, company, {}, servers);
}

Record CompanyAliases::write(const Plan& plan) {
  if (!provisioner_.enabled()) return plan.company;
  if (plan.fills.isEmpty()) {
    provisioner_.createMssqlAliases(plan.aliases);
    return plan.company;
  }
  // That column alone, and only while it is still empty: another program
  // may have filled it since the row was read, and then its name is the one
  // kept, and the one the alias takes, checked like the others.
  Record company = plan.company;
  for (const auto& [column, name] : plan.fills)
    company.setValue(column,
                     CachedQuery::fillIfEmpty(connection_, central::empresasUpdates(false),
                                              &central::empresas(), plan.company, column, name)
                         .stored);
  provisioner_.createMssqlAliases(
      this->plan(plan.operations, company, plan.companyList, plan.servers).aliases);
  return company;
}

}  // namespace qs
