/*
 * Builds rows for the central tables UTILEMPR and UTILPASSWORD and writes them through SampleRows.
 * A company row starts with its flags off; the map from allModules, or one of the caller's own,
 * can be passed as the overriding columns, and the finished row then goes to addCompany.
 */
#include "LoginRows.h"

#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"

namespace qs {

SampleRows::Row LoginRows::company(const QString& user, int number, const QString& name,
                                   const QVariantMap& columns) {
  SampleRows::Row row{
      {"EMPNOME", name}, {"EMPRESA", number}, {"UTIL", user}, {"COPIAS", "N"}, {"MINI_MENU", "N"}};
  for (const Module& b : ModuleCatalogue::all()) row.insert(b.flagColumn(), "N");
  // Comes last so that the caller's values win: a COPIAS of "S" in the map takes the place of the
  // "N" set above.
  for (auto it = columns.begin(); it != columns.end(); ++it) row.insert(it.key(), it.value());
  return row;
}

QVariantMap LoginRows::allModules(const QString& hint) {
  QVariantMap columns;
  for (const Module& b : ModuleCatalogue::all()) {
    columns.insert(b.flagColumn(), "S");
    columns.insert(b.leftColumn(), b.designPos.x());
    columns.insert(b.topColumn(), b.designPos.y());
    columns.insert(b.hintColumn(), hint);
  }
  return columns;
}

void LoginRows::addCompany(Connection& c, const SampleRows::Row& row) {
  SampleRows::insert(c, central::utilempr(), {row});
}

void LoginRows::addCredentials(Connection& c, const QString& util, int company,
                               const QString& bdUserName) {
  SampleRows::insert(c, central::utilpassword(),
                     {{{"UTIL", util},
                       {"EMPRESA", company},
                       {"BDUSERNAME", bdUserName},
                       {"BDPASSWORD", "segredo"}}});
}

int LoginRows::count(Connection& c, const QString& table) {
  // `table` is one of the fixed central table names of the test.
  Query q(c, QStringLiteral("SELECT COUNT(*) AS N FROM ") + table);
  q.open();
  // COUNT(*) yields one row even for an empty table, so N can be read without first asking whether
  // there is a row.
  return q.integer(QStringLiteral("N"));
}

}  // namespace qs
