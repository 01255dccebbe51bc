#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "db/DbError.h"

namespace qs {

class Engine;
class RowWriter;

// One prepared statement with named parameters (":Name"). Binds only the
// names the text holds; an empty text binds as '' and never as NULL.
// A text without parameters runs unprepared. Throws DbError with the
// engine's text when preparing or running fails.
class Statement {
 public:
  Statement(const QSqlDatabase& db, const QString& sql);
  ~Statement();

  // The distinct parameter names of the text, without the colon, in order.
  const QStringList& parameterNames() const { return names_; }
  void bind(const QString& name, const QVariant& value);
  // Binds the parameter parameterNames()[index]; the cheap way for a
  // statement run once per row.
  void bindAt(int index, const QVariant& value);
  // From now on bindAt() and exec() go through the engine's row writer,
  // for a statement run once per row of many; query() then no longer tells
  // how the last run went, beyond what the connection itself holds.
  void writeRowsThrough(const Engine& engine);
  void exec();
  QSqlQuery& query() { return query_; }

  // The parameter names of an SQL text; quoted texts, quoted names, comments
  // and "::" casts hold none.
  static QStringList parameterNamesOf(const QString& sql);
  // The tables an SQL text names after FROM, JOIN, INTO, UPDATE and TABLE,
  // each once, in order, as written; quoted texts and comments name none.
  static QStringList tableNamesOf(const QString& sql);
  // What a log line calls a statement: its first word and the tables it
  // names ("SELECT EMPRESAS, UTILEMPR"), never its values.
  static QString nameOf(const QString& sql);
  // The value as the drivers should bind it: a null QString becomes ''.
  static QVariant bindable(const QVariant& value);

 private:
  DbError::Place place() const;

  QSqlQuery query_;
  QStringList names_;
  QStringList placeholders_;  // the names with their colon
  QString sql_;
  QString driverName_;
  QString databaseName_;
  std::unique_ptr<RowWriter> writer_;
};

}  // namespace qs
