/*
 * Builds the SQL texts shared by the engines; the functions return strings and send nothing to a
 * server. Names, types and default literals are pasted in as given, without quoting or escaping,
 * so they must already be valid SQL. Several builders go through virtual functions such as
 * textCollation(), spellsOutNull() and alterColumnType(), so an engine that overrides one of these
 * also changes the statements built on it.
 */
#include "db/Dialect.h"

namespace qs {

// `width` counts for Text only: 30 gives "varchar(30)", while Money keeps its fixed precision
// whatever the width.
QString Dialect::columnType(ColumnType type, int width) const {
  switch (type) {
    case ColumnType::Integer:
      return QStringLiteral("integer");
    case ColumnType::SmallInt:
      return QStringLiteral("smallint");
    case ColumnType::Text:
      return QStringLiteral("varchar(%1)").arg(width);
    case ColumnType::DateTime:
      return QStringLiteral("timestamp");
    case ColumnType::Money:
      return QStringLiteral("numeric(19,4)");
    case ColumnType::Float:
      return QStringLiteral("double precision");
  }
  return {};
}

QString Dialect::createTable(const QString& table, const QStringList& columnDefinitions) const {
  // Both places are filled in one pass, so a "%1" inside a column definition is left as it stands.
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columnDefinitions.join(", "));
}

QString Dialect::createTableIfMissing(const QString& table,
                                      const QStringList& columnDefinitions) const {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
      .arg(table, columnDefinitions.join(", "));
}

QString Dialect::addColumn(const QString& table, const QString& column, const QString& declaredType,
                           const QString& notNullDefault, bool collate) const {
  QString sql = QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, declaredType);
  // The collation must follow the type directly, before the NULL clause. Table T, column C, type
  // integer and default 0 give "ALTER TABLE T ADD C integer NOT NULL DEFAULT 0".
  if (collate && isCharacterType(declaredType)) sql += textCollation();
  if (!notNullDefault.isEmpty())
    sql += QStringLiteral(" NOT NULL DEFAULT ") + notNullDefault;
  else if (spellsOutNull())
    sql += QStringLiteral(" NULL");
  return sql;
}

QString Dialect::alterColumnToVarchar(const QString& table, const QString& column,
                                      int width) const {
  return alterColumnType(table, column, QStringLiteral("VARCHAR(%1)").arg(width));
}

QString Dialect::batch(const QStringList& statements) const {
  // The separator stands only between statements: one statement comes back unchanged, and an empty
  // list gives an empty text.
  return statements.join(QStringLiteral(";\n"));
}

QString Dialect::textWidthQuery() const {
  return QStringLiteral(
      "SELECT CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
      "WHERE TABLE_SCHEMA = CURRENT_SCHEMA AND TABLE_NAME = :TableName "
      "AND COLUMN_NAME = :ColumnName");
}

QStringList Dialect::scriptDefaults(const QVector<QPair<QString, QString>>&) const { return {}; }

QString Dialect::scriptCommand(const QString& file, const QVector<QPair<QString, QString>>&) const {
  return file;
}

QString Dialect::grantStatement(const QStringList& privileges, const QString& table,
                                const QStringList& columns, const QString& grantee) const {
  QString what = privileges.join(QStringLiteral(", "));
  // UPDATE with columns A and B on T for G becomes "GRANT UPDATE (A, B) ON T TO G".
  if (!columns.isEmpty()) what += QStringLiteral(" (%1)").arg(columns.join(QStringLiteral(", ")));
  return QStringLiteral("GRANT %1 ON %2 TO %3").arg(what, table, grantee);
}

QString Dialect::ownerStatement(const QString& table, const QString& grantee) const {
  return grantStatement({QStringLiteral("ALL PRIVILEGES")}, table, {}, grantee);
}

bool Dialect::isCharacterType(const QString& declaredType) {
  const QString t = declaredType.trimmed().toLower();
  // Only the start is compared, so a width does not matter, and "character varying(30)" matches
  // through "char".
  return t.startsWith(QLatin1String("varchar")) || t.startsWith(QLatin1String("char")) ||
         t.startsWith(QLatin1String("nvarchar")) || t.startsWith(QLatin1String("nchar")) ||
         t.startsWith(QLatin1String("text"));
}

}  // namespace qs
