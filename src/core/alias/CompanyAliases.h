#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <optional>
#include <utility>

#include "alias/Alias.h"
#include "schema/CompanyDatabases.h"

namespace qs {

class AliasProvisioner;
class CachedQuery;
class Query;

// The aliases of the company being worked on: its five module databases, the
// sales diary's and the standard payroll's. They are read from the EMPRESAS
// row on which `companies` stands, the user's UTILEMPR row on which
// `companyList` stands and five company server names. With the provisioner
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

  // The operations, in the order CreateAlias runs them.
  enum class Operation {
    GestVendas,
    Contab,
    Factura,
    Salarios,
    TpxSalStandard,
    Especif01,
    Especif02
  };

  // What an operation will write, worked out and checked, nothing written.
  struct Plan {
    QVector<Operation> operations;
    ServerNames servers;
    QVector<Alias> aliases;
    // Empty database-name columns to fill first: the column and the name.
    QVector<std::pair<QString, QString>> fills;
  };

  CompanyAliases(AliasProvisioner& provisioner, CachedQuery& companies, const Query& companyList);

  // Takes the five server names from the current EMPRESAS row, each replacing
  // the one held before (also by an empty text).
  void storeServerNames();
  // Empty until the first storeServerNames().
  QString serverName(Server server) const;
  // EMPNRO of the row the server names were taken from; none before.
  std::optional<int> serverNamesCompany() const { return serverNamesCompany_; }

  // "QVXGESVENDAS" on the billing server, unless UTILEMPR.GESTVENDAS is
  // exactly "N".
  void CreateAliasNameGestVendas();
  // The alias named by BDCONTAB for database BDDESIGNCONTAB on the accounting
  // server; an empty BDDESIGNCONTAB is first filled from BDCONTAB and the row
  // written back. Nothing without an alias name. The next three alike.
  void CreateAliasNameContab();
  void CreateAliasNameFactura();
  void CreateAliasNameSalarios();
  // "TPXSALSTANDARD" on the payroll server, when BDDESIGNSALARIOS is set.
  void CreateAliasNameTpxSalStandard();
  void CreateAliasNameEspecif01();
  void CreateAliasNameEspecif02();
  // The seven above, in that order, the payroll before the standard payroll,
  // with the server names held, in one save.
  void CreateAlias();

  // A launch's seven aliases of the current EMPRESAS row with that row's own
  // server names (which are not yet held), every one checked. Throws an
  // alias Error for the first refused; nothing is written either way.
  Plan launchPlan() const;
  // Fills the plan's empty database names, checks again what another
  // program filled in first, then writes the plan's aliases in one save.
  void write(const Plan& plan);

  // What a graphics module's click does first: the accounting, billing,
  // specific-01 and specific-02 aliases. Only while EMPRESAS stands on the
  // company whose server names are held; otherwise they would point that
  // company's databases at another company's (or no) servers.
  void createEarlyAliases();

 private:
  // The server names of the current EMPRESAS row; empty in the server build.
  ServerNames serversOfRow() const;
  Plan plan(QVector<Operation> operations, const ServerNames& servers) const;
  void planCompanyAlias(Plan& plan, const CompanyDatabase& database) const;
  void planFixedAlias(Plan& plan, const QString& name, Server server) const;
  // The database-name column as it will be once the plan's fills are made.
  QString plannedText(const Plan& plan, const QString& column) const;
  // Throws an alias Error when the alias file would refuse the alias, its text
  // naming the company and `column`, which holds the refused text.
  void check(const QString& aliasName, const QString& databaseName, const QString& server,
             const char* column) const;
  void create(QVector<Operation> operations);

  AliasProvisioner& provisioner_;
  CachedQuery& companies_;
  const Query& companyList_;
  ServerNames serverNames_;
  std::optional<int> serverNamesCompany_;
};

}  // namespace qs
