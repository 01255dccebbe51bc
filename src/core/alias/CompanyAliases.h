#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <utility>

#include "alias/Alias.h"
#include "db/Record.h"
#include "schema/CompanyDatabases.h"

namespace qs {

class AliasProvisioner;
class Connection;

// The aliases of the company being worked on: its five module databases, the
// sales diary's and the standard payroll's. Each is worked out from an
// EMPRESAS row of the company, the user's UTILEMPR row of it and five
// company server names, all handed in as values. With the provisioner
// disabled (the server build) every operation does nothing and no company
// row is written.
//
// An operation works out every alias it writes and checks each before it
// writes anything: an alias that would break the file is refused with the
// company and the column that holds the refused text named, and then
// neither the alias file nor the company row is touched. What it writes it
// saves in one replacement of the alias file. A database or alias file error
// (a DbError, an alias Error) escapes.
//
// An empty database-name column is filled from its alias name in the
// database alone, and only while it is still empty there; when another
// program filled it first, its name stays and the alias takes it.
class CompanyAliases {
 public:
  // The servers of a company's module databases: EMPRESAS.MTBDCONTAB ...
  using Server = CompanyServer;
  using ServerNames = std::array<QString, kCompanyDatabases.size()>;

  // The operations, in the order CreateAlias runs them: CreateAliasName-
  // GestVendas ("QVXGESVENDAS" on the billing server, unless UTILEMPR.
  // GESTVENDAS is exactly "N"), -Contab (the alias BDCONTAB names, for
  // database BDDESIGNCONTAB on the accounting server; an empty BDDESIGNCONTAB
  // is filled from BDCONTAB first; nothing without an alias name), -Factura,
  // -Salarios alike, -TpxSalStandard ("TPXSALSTANDARD" on the payroll server
  // when BDDESIGNSALARIOS is set, after the payroll's fill), -Especif01 and
  // -Especif02 alike.
  enum class Operation {
    GestVendas,
    Contab,
    Factura,
    Salarios,
    TpxSalStandard,
    Especif01,
    Especif02
  };

  // What operations will write, worked out and checked, nothing written.
  struct Plan {
    QVector<Operation> operations;
    Record company;       // the EMPRESAS row
    Record companyList;   // the user's UTILEMPR row; GESTVENDAS alone is read
    ServerNames servers;  // the server names the aliases take
    QVector<Alias> aliases;
    // Empty database-name columns to fill first: the column and the name.
    QVector<std::pair<QString, QString>> fills;
  };

  // `connection` is the central one, where EMPRESAS rows are filled.
  CompanyAliases(AliasProvisioner& provisioner, Connection& connection);

  // The five server names of `company`'s row; empty in the server build,
  // which reads EMPRESAS without them.
  ServerNames serversOf(const Record& company) const;

  // A launch's seven aliases (CreateAlias) of `company` with its own server
  // names, every one checked. Throws an alias Error for the first refused;
  // nothing is written either way.
  Plan launchPlan(const Record& company, const Record& companyList) const;
  // What a graphics module's click does first: the accounting, billing,
  // specific-01 and specific-02 aliases of `company` on `servers`.
  Plan earlyPlan(const Record& company, const ServerNames& servers) const;
  // Fills the plan's empty database names, checks again what another
  // program filled in first, then writes the plan's aliases in one save.
  // Returns the plan's company row with the fills as stored.
  Record write(const Plan& plan);

 private:
  Plan plan(QVector<Operation> operations, const Record& company, const Record& companyList,
            const ServerNames& servers) const;
  void planCompanyAlias(Plan& plan, const CompanyDatabase& database) const;
  void planFixedAlias(Plan& plan, const QString& name, Server server) const;
  // The database-name column as it will be once the plan's fills are made.
  QString plannedText(const Plan& plan, const QString& column) const;
  // Throws an alias Error when the alias file would refuse the alias, its text
  // naming the plan's company and `column`, which holds the refused text.
  void check(const Plan& plan, const QString& aliasName, const QString& databaseName,
             const QString& server, const char* column) const;

  AliasProvisioner& provisioner_;
  Connection& connection_;
};

}  // namespace qs
