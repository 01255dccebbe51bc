#pragma once

#include "db/Engine.h"

namespace qs {

// The embedded engine: one existing file per database, shared by the
// programs of one computer (WAL mode, busy timeout).
class SqliteEngine : public Engine {
 public:
  QString name() const override { return QStringLiteral("sqlite"); }
  QString qtDriver() const override { return QStringLiteral("QSQLITE"); }

  QString columnType(ColumnType type, int width) const override;
  QString addColumn(const QString& table, const QString& column, const QString& declaredType,
                    const QString& notNullDefault, bool collate) const override;
  QString alterColumnType(const QString& table, const QString& column,
                          const QString& declaredType) const override;

  // SQLite has one write lock per database: taken at the begin, it makes
  // every such transaction wait for the one before, whatever the resource.
  QString turnBegin() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
  // A declared VARCHAR(5) stores a text of any length.
  QString textWidthQuery() const override { return {}; }
  QString leadingIndexQuery() const override;
  // Who may read and change the database is its file's affair.
  bool keepsRights() const override { return false; }

  // <sqliteDataFolder>/<serverName>/<databaseName>.sqlite. Throws DbError
  // when the names would lead elsewhere (see serverFolderProblem) or the
  // database name is not a plain file name.
  static QString databaseFile(const ConnectionParams& params);
  // Why `serverName` cannot be a server's folder inside `dataFolder`: it
  // would name a folder outside it ("..", an absolute path) or the data
  // folder itself. Empty when it can.
  static QString serverFolderProblem(const QString& dataFolder, const QString& serverName);

  void configure(QSqlDatabase& db, const ConnectionParams& params) const override;
  void afterOpen(QSqlDatabase& db, const ConnectionParams& params) const override;
  void executeBatch(QSqlDatabase& db, const QString& text) const override;
  void executeUtf8Batch(QSqlDatabase& db, const char* text) const override;
  std::optional<ColumnType> resultColumnType(const QSqlQuery& query, int column) const override;
  // Reads the rows from the SQLite statement itself, texts as the UTF-8 it
  // stores: Qt's driver has SQLite convert each text to UTF-16 first.
  std::unique_ptr<RowReader> rowReader(QSqlQuery& query) const override;
  // Binds and steps the SQLite statement itself, each value as Qt's driver
  // binds it, without the driver's per-run work (its copies of the values,
  // the lookup of every name, the date's text built through a format).
  std::unique_ptr<RowWriter> rowWriter(QSqlQuery& query,
                                       const QStringList& placeholders) const override;
};

}  // namespace qs
