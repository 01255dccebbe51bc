#pragma once

// Helpers shared by the schema tests: reading what a real central database
// holds, below the layer (so a NULL is told apart from an empty text).

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "db/Connection.h"

namespace qs::test {

// Column names of a table in table order, upper case (PostgreSQL folds them).
inline QStringList columnsOf(Connection& connection, const QString& table) {
  QSqlDatabase db = connection.database();
  const bool lower = connection.dialect().name() == QLatin1String("postgresql");
  const QSqlRecord record = db.record(lower ? table.toLower() : table);
  QStringList names;
  for (int i = 0; i < record.count(); ++i) names << record.fieldName(i).toUpper();
  return names;
}

// Every row's value of one column, ordered by `orderBy`.
inline QVariantList columnValues(Connection& connection, const QString& table,
                                 const QString& column, const QString& orderBy) {
  QSqlQuery query(connection.database());
  if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(column, table, orderBy)))
    throw std::runtime_error(query.lastError().text().toStdString());
  QVariantList values;
  while (query.next()) values << query.value(0);
  return values;
}

// The first value of a one-row query (invalid when there is no row).
inline QVariant scalar(Connection& connection, const QString& sql) {
  QSqlQuery query(connection.database());
  if (!query.exec(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  return query.next() ? query.value(0) : QVariant();
}

}  // namespace qs::test
