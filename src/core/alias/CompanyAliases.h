#pragma once

#include <QString>
#include <array>
#include <optional>

#include "schema/CompanyDatabases.h"

namespace qs {

class AliasProvisioner;
class CachedQuery;
class Query;

// The aliases of the company being worked on: its five module databases, the
// sales diary's and the standard payroll's. They are read from the EMPRESAS
// row on which `companies` stands, the user's UTILEMPR row on which
// `companyList` stands and the five company server names held here. With the
// provisioner disabled (the server build) every operation does nothing and no
// company row is written.
//
// Each operation saves the alias file by itself. A database or alias file
// error (a DbError, an alias Error) ends it and escapes; an alias that would break
// the file is refused before anything is written, the company row included,
// with the company and the column that holds the refused text named.
//
// An empty database-name column is filled from its alias name in the
// database alone, and only while it is still empty there; when another
// program filled it first, its name stays and the alias takes it.
class CompanyAliases {
 public:
  // The servers of a company's module databases: EMPRESAS.MTBDCONTAB ...
  using Server = CompanyServer;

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
  // The seven above, in that order, the payroll before the standard payroll.
  void CreateAlias();

  // What a graphics module's click does first: the accounting, billing,
  // specific-01 and specific-02 aliases. Only while EMPRESAS stands on the
  // company whose server names are held; otherwise they would point that
  // company's databases at another company's (or no) servers.
  void createEarlyAliases();

 private:
  void createCompanyAlias(const CompanyDatabase& database);
  // Throws an alias Error when the alias file would refuse the alias, its text
  // naming the company and the column of the refused text (`databaseFrom`:
  // the column the database name comes from).
  void checkCompanyAlias(const CompanyDatabase& database, const QString& aliasName,
                         const QString& databaseName, const QString& databaseFrom) const;
  void createFixedAlias(const QString& name, Server server);

  AliasProvisioner& provisioner_;
  CachedQuery& companies_;
  const Query& companyList_;
  std::array<QString, kCompanyDatabases.size()> serverNames_;
  std::optional<int> serverNamesCompany_;
};

}  // namespace qs
