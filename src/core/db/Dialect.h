#pragma once

#include <QString>
#include <QStringList>

#include "db/TableDef.h"

namespace qs {

// The few statements in which the engines differ. Everything else is plain SQL
// with unquoted identifiers, written once. Defaults are standard SQL; each
// engine overrides only what differs.
class Dialect {
 public:
  virtual ~Dialect() = default;

  virtual QString name() const = 0;  // "sqlite", "postgresql", "sqlserver"

  // Type of a column in CREATE TABLE (fixtures and the version table).
  virtual QString columnType(ColumnType type, int width) const;
  // " COLLATE ..." for character columns the program creates; empty where the
  // engine has no such collation.
  virtual QString textCollation() const { return {}; }
  // CREATE TABLE with the given column definitions (already rendered).
  virtual QString createTable(const QString& table, const QStringList& columnDefinitions) const;
  // Creates the table only when no user table of that name exists.
  virtual QString createTableIfMissing(const QString& table,
                                       const QStringList& columnDefinitions) const;
  // ALTER TABLE ... ADD one column. `declaredType` is written as given
  // ("integer", "VARCHAR(30)"); a non-empty `notNullDefault` (an SQL literal)
  // makes the column NOT NULL with that default, else it allows NULL (said
  // so where the engine wants it said). Character columns get the collation
  // where `collate` is true.
  virtual QString addColumn(const QString& table, const QString& column,
                            const QString& declaredType, const QString& notNullDefault,
                            bool collate) const;
  // Changes the declared type of an existing column. Where the engine cannot
  // (SQLite), a statement that still fails when the column is missing.
  virtual QString alterColumnType(const QString& table, const QString& column,
                                  const QString& declaredType) const = 0;
  // Makes a column VARCHAR(width), altering it only when it is of another
  // type or width: a column already right is left alone and takes no lock
  // (an ALTER would lock the table against every reader, also to change
  // nothing). Fails, as alterColumnType does, when the column is missing.
  virtual QString alterColumnToVarchar(const QString& table, const QString& column,
                                       int width) const;
  // Whether a column that allows NULL must say so: otherwise the server's
  // own setting decides.
  virtual bool spellsOutNull() const { return false; }
  // The text of one batch made of the given statements.
  virtual QString batch(const QStringList& statements) const;
  // A query of the declared width of a text column, its parameters
  // :TableName and :ColumnName: one row of one integer, NULL or not above 0
  // for a type of any length. Empty where the engine keeps every text whole
  // whatever its column declares (SQLite).
  virtual QString textWidthQuery() const;
  // A query of whether :TableName has an index, of any name, a primary key
  // or a unique key's among them, whose first column is :ColumnName: a row
  // when it has one, none when it has not. Each parameter once.
  virtual QString leadingIndexQuery() const = 0;

  // Transactions that name one resource (a short text, bound to the
  // parameter :LockResource) take turns: a second one waits, at most the
  // lock timeout, until the first has ended. turnBegin() begins such a
  // transaction (empty: as any other); then lockStatement(), when not empty,
  // takes the engine's lock of the resource, held until the transaction ends.
  // Nothing is held outside the transaction.
  virtual QString turnBegin() const { return {}; }
  virtual QString lockStatement() const { return {}; }
  static constexpr auto kLockResource = "LockResource";

  // True for the declared types that hold characters ("varchar(1)", "CHAR(3)").
  static bool isCharacterType(const QString& declaredType);

  // The logins' rights on the central tables: the scripts that give them,
  // run by the engine's own tool, and the station check that reads them.
  // Whether the engine keeps rights of its own (SQLite's are its file's).
  virtual bool keepsRights() const { return true; }
  // The login that the script tool's variable `variable` names, as a
  // statement of the script writes it.
  virtual QString scriptLogin(const QString& variable) const { return variable; }
  // The lines that give the script's variables (name, default) their
  // defaults where the tool is not given them; the tool's command line that
  // runs `file` with them.
  virtual QStringList scriptDefaults(const QVector<QPair<QString, QString>>& variables) const;
  virtual QString scriptCommand(const QString& file,
                                const QVector<QPair<QString, QString>>& variables) const;
  // The line that ends a script for the engine's tool; empty: none.
  virtual QString scriptEnd() const { return {}; }
  // GRANT of `privileges` on `table`, on those `columns` only when given.
  virtual QString grantStatement(const QStringList& privileges, const QString& table,
                                 const QStringList& columns, const QString& grantee) const;
  // What lets `grantee` change `table` as the schema upgrade does (add
  // columns, fill them), with every right of a launch.
  virtual QString ownerStatement(const QString& table, const QString& grantee) const;
  // Queries of the connected login's own rights, by the engine's privilege
  // functions: one row of one integer, 1 when it holds the right (none, 0
  // or NULL when it does not). :TableName and :Privilege (SELECT, INSERT,
  // UPDATE, DELETE); the column query also :ColumnName. The alter query:
  // whether it may add columns to :TableName; the create query: whether it
  // may create a table here. Empty where the engine keeps no rights.
  virtual QString tablePrivilegeQuery() const { return {}; }
  virtual QString columnPrivilegeQuery() const { return {}; }
  virtual QString alterPrivilegeQuery() const { return {}; }
  virtual QString createPrivilegeQuery() const { return {}; }
};

}  // namespace qs
