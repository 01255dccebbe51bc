#pragma once

#include <QString>
#include <QVariantMap>
#include <QVector>

#include "SampleRows.h"
#include "db/Connection.h"

namespace qs {

// Rows of UTILEMPR and UTILPASSWORD written for one test or benchmark, through
// the layer.
struct LoginRows {
  // A UTILEMPR row of `user` in company `number`: every flag "N", COPIAS
  // "N"; `columns` adds or overrides columns (a null QVariant stores NULL).
  static SampleRows::Row company(const QString& user, int number, const QString& name,
                                 const QVariantMap& columns = {});
  // Every module shown at its design place with `hint`.
  static QVariantMap allModules(const QString& hint);
  static void addCompany(Connection& c, const SampleRows::Row& row);
  static void addCredentials(Connection& c, const QString& util, int company,
                             const QString& bdUserName);
  // Rows of a table, to show that nothing was written.
  static int count(Connection& c, const QString& table);
};

}  // namespace qs
