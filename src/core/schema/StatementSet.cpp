/*
 * Renders a set's changes in their stored order, as separate statements or as the dialect's single
 * batch text.
 */
#include "schema/StatementSet.h"

namespace qs {

QStringList StatementSet::statements(const Dialect& dialect) const {
  QStringList result;
  for (const SchemaChange& change : changes) result << change.render(dialect);
  return result;
}

QString StatementSet::batch(const Dialect& dialect) const {
  return dialect.batch(statements(dialect));
}

}  // namespace qs
