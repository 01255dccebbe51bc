#pragma once

#include <QString>

#include "db/Dialect.h"

namespace qs {

// One statement of an upgrade statement set, kept as data so that each engine
// renders it in its own dialect.
struct SchemaChange {
  enum class Kind {
    AddColumn,  // ALTER TABLE table ADD column declaredType [NOT NULL DEFAULT notNullDefault]
    SetValue,   // UPDATE table SET column = expression (every row)
    Verbatim,   // the statement text as written, the same on every engine
  };

  Kind kind = Kind::AddColumn;
  QString table;
  QString column;
  QString declaredType;    // AddColumn: as declared ("integer", "VARCHAR(30)")
  QString notNullDefault;  // AddColumn: an SQL literal; empty: the column allows NULL
  QString expression;      // SetValue: SQL expression; Verbatim: the whole statement

  static SchemaChange addColumn(QString table, QString column, QString declaredType,
                                QString notNullDefault = {});
  static SchemaChange setValue(QString table, QString column, QString expression);
  static SchemaChange verbatim(QString table, QString column, QString statement);

  // The statement in the given dialect.
  QString render(const Dialect& dialect) const;
};

}  // namespace qs
