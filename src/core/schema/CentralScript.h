#pragma once

#include <QString>
#include <QStringList>

#include "db/Dialect.h"
#include "db/TableDef.h"

namespace qs {

// The SQL that makes a central database from nothing, written from the
// tables' own descriptions, for the engine's own tool (psql, sqlcmd,
// sqlite3) to run: the tables as the first schema, "01.000", has them, and
// the rights of the two logins of an office.
class CentralScript {
 public:
  // The names the rights script gives the two logins unless told others:
  // the one that owns the tables and upgrades the schema, and the one that
  // only starts modules.
  static constexpr auto kOwnerVariable = "owner";
  static constexpr auto kOwnerDefault = "qvx_adm";
  static constexpr auto kLauncherVariable = "launcher";
  static constexpr auto kLauncherDefault = "qvx_menu";

  // Every central table with its columns at "01.000" (the MTBD... columns
  // of EMPRESAS already as wide as start-up makes them) and the version row
  // "01.000", so that the menu's first start upgrades it to the menu's
  // schema; as a script, comments first.
  static QString tables(const Dialect& dialect);
  // The owner's rights (what the upgrade changes, and everything a launch
  // does) and the launcher's (only what a start and a launch do), as a
  // script whose tool variables name the two logins. Where the engine keeps
  // no rights (SQLite) only comments that say how the file is shared.
  static QString rights(const Dialect& dialect);

  // The definition of each column of `table` that exists at the schema of
  // minor number `minor`: its name and type, and for the version table,
  // which the menu itself creates, the collation of its character columns;
  // NULL said for the version table's columns and wherever the engine would
  // leave it to a setting of the server.
  static QStringList columnDefinitions(const Dialect& dialect, const TableDef& table, int minor);
  // The statements of tables(), without the comments.
  static QStringList tableStatements(const Dialect& dialect);
};

}  // namespace qs
