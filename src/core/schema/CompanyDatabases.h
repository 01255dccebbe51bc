#pragma once

#include <array>
#include <cstddef>

namespace qs {

// A company's five module databases, each with its own server.
enum class CompanyServer { Accounting, Billing, Payroll, Specific01, Specific02 };

// The EMPRESAS columns of one of them: the one naming its alias (BDCONTAB),
// the one naming the database (BDDESIGNCONTAB) and the one naming its server
// (MTBDCONTAB).
struct CompanyDatabase {
  CompanyServer server;
  const char* aliasColumn;
  const char* databaseColumn;
  const char* serverColumn;
};

// In the order of CompanyServer.
inline constexpr std::array<CompanyDatabase, 5> kCompanyDatabases{{
    {CompanyServer::Accounting, "BDCONTAB", "BDDESIGNCONTAB", "MTBDCONTAB"},
    {CompanyServer::Billing, "BDFACTURA", "BDDESIGNFACTURA", "MTBDFACTURA"},
    {CompanyServer::Payroll, "BDSALARIOS", "BDDESIGNSALARIOS", "MTBDSALARIOS"},
    {CompanyServer::Specific01, "BDESPECIF01", "BDDESIGNESPECIF01", "MTBDESPECIF01"},
    {CompanyServer::Specific02, "BDESPECIF02", "BDDESIGNESPECIF02", "MTBDESPECIF02"},
}};

constexpr const CompanyDatabase& companyDatabase(CompanyServer server) {
  return kCompanyDatabases[std::size_t(server)];
}

static_assert([] {
  for (std::size_t i = 0; i < kCompanyDatabases.size(); ++i)
    if (std::size_t(kCompanyDatabases[i].server) != i) return false;
  return true;
}());

}  // namespace qs
