#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qs {

// What a login must be allowed to do on one central table: SELECT, INSERT,
// UPDATE, DELETE (on `columns` only, when given), or Alter, the right to add
// columns that the schema upgrade needs (on PostgreSQL, owning the table).
struct TableRight {
  static constexpr auto kAlter = "ALTER";

  QString table;
  QString privilege;
  QStringList columns;

  // "INSERT em PARAMUTIL", "UPDATE de BDDESIGNCONTAB, ... em EMPRESAS".
  QString described() const;
};

// The rights the menu needs of the central login, worked out from what its
// statements touch: the tables, the columns a launch writes and the tables
// the upgrade steps change.
namespace centralrights {

// A start and a launch: every central table read; the handover rows of
// PARAMUTIL inserted and deleted; the installed versions of VERSAOLOCAL
// inserted and updated; the database-name columns of EMPRESAS updated.
QVector<TableRight> launch();
// The upgrade from the schema of minor number `fromMinor`: adding columns
// to the tables its due steps alter, updating those its steps fill, and the
// version row. Empty when no step is due.
QVector<TableRight> upgrade(int fromMinor);
// The tables the upgrade may alter at any version, and the one it records
// the version in: what the login that upgrades must own.
QStringList ownedTables();

}  // namespace centralrights
}  // namespace qs
