/*
 * Builds single upgrade statements as data and turns them into SQL on request. Each factory fills
 * only the fields its kind needs; only added columns depend on the dialect.
 */
#include "schema/SchemaChange.h"

namespace qs {

SchemaChange SchemaChange::addColumn(QString table, QString column, QString declaredType,
                                     QString notNullDefault) {
  SchemaChange c;
  c.kind = Kind::AddColumn;
  c.table = std::move(table);
  c.column = std::move(column);
  c.declaredType = std::move(declaredType);
  c.notNullDefault = std::move(notNullDefault);
  return c;
}

SchemaChange SchemaChange::setValue(QString table, QString column, QString expression) {
  SchemaChange c;
  c.kind = Kind::SetValue;
  c.table = std::move(table);
  c.column = std::move(column);
  c.expression = std::move(expression);
  return c;
}

SchemaChange SchemaChange::verbatim(QString table, QString column, QString statement) {
  SchemaChange c;
  c.kind = Kind::Verbatim;
  // Rendering ignores table and column here, but SchemaModule reads them to cut a bound value to
  // its column's width and to name a busy table.
  c.table = std::move(table);
  c.column = std::move(column);
  c.expression = std::move(statement);
  return c;
}

QString SchemaChange::render(const Dialect& dialect) const {
  switch (kind) {
    case Kind::AddColumn:
      // Character columns take the collation; which declared types hold
      // characters is the dialect's to say.
      return dialect.addColumn(table, column, declaredType, notNullDefault, true);
    case Kind::SetValue:
      // One arg call with all three texts, so that a "%1" inside an expression is not replaced in
      // turn.
      return QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, column, expression);
    case Kind::Verbatim:
      break;
  }
  return expression;
}

}  // namespace qs
