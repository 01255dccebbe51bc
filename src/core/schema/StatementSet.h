#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "schema/SchemaChange.h"

namespace qs {

// A named statement set of an upgrade step (TABELAS_VERSAO_002, UP_VERSAO_003,
// ...). A set runs as one batch; a set with a parameter is one statement and
// runs as one prepared statement instead.
struct StatementSet {
  QString name;
  QVector<SchemaChange> changes;
  QString parameter;  // the one named parameter (without colon); empty for none

  bool hasParameter() const { return !parameter.isEmpty(); }
  // Every statement in the given dialect, in order.
  QStringList statements(const Dialect& dialect) const;
  // The whole set as the text of one batch in the given dialect.
  QString batch(const Dialect& dialect) const;
};

}  // namespace qs
