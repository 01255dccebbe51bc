#pragma once

#include <QStringList>
#include <QVector>
#include <optional>

#include "schema/CentralRights.h"

namespace qs {

class Connection;

// Whether the central login may do what the menu is about to do with it,
// asked without doing it: the engine's own privilege functions
// (PostgreSQL's has_table_privilege and ownership, SQL Server's
// HAS_PERMS_BY_NAME); with SQLite, whether this user may write the
// database's file and its folder. Each problem says what is missing and how
// to give it.
class CentralRightsCheck {
 public:
  // `programName` names the program whose --central-rights gives the rights.
  CentralRightsCheck(Connection& connection, QString programName);

  struct Result {
    QStringList held;  // what the login was found to be allowed, for the report
    QStringList problems;
  };
  // A start and a launch; and, when `upgradeFrom` holds the stored schema's
  // minor number, the upgrade from it. `versionRowMissing`: start-up writes
  // the version row (and creates its table where it is missing).
  Result check(std::optional<int> upgradeFrom, bool versionRowMissing);

  // The rights of `rights` the login does not hold (on an engine that keeps
  // rights).
  QVector<TableRight> missing(const QVector<TableRight>& rights);

 private:
  bool holds(const TableRight& right);
  bool flag(const QString& sql, const QString& table, const QString& privilege,
            const QString& column = {});
  // Whether ALTEREMP would change a column, needing ALTER on EMPRESAS.
  bool alterEmpresasDue();
  Result checkFile(std::optional<int> upgradeFrom);

  Connection& connection_;
  QString programName_;
};

}  // namespace qs
