/*
 * Runs one SQL text through Qt, either prepared with named parameters or, when it has none, as
 * plain text. The constructor scans the text for names and prepares it, the bind calls fill values
 * in, and exec() runs it and can be repeated with new values. Once writeRowsThrough() has set a
 * row writer, binding and running go to that writer instead of the Qt query. One scanner for
 * quotes and comments serves both the parameter search and the table search that names statements
 * in the log.
 */
#include "db/Statement.h"

#include <QElapsedTimer>
#include <QSqlError>

#include "db/DbError.h"
#include "db/Engine.h"
#include "log/LogCategories.h"

namespace qs {
namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Where the quoted text or name, or the "--" comment, that starts at `i`
// ends: its last character, or the text's end. -1 when none starts there.
qsizetype endOfQuoteOrComment(const QString& sql, qsizetype i) {
  const qsizetype n = sql.size();
  const QChar c = sql.at(i);
  if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
    const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
    // A doubled quote needs no case of its own: in 'it''s' the first text ends at the second
    // quote, and the caller's next step opens another text at the third. An unclosed quote gives
    // the text's length, which ends the caller's loop.
    for (++i; i < n && sql.at(i) != close; ++i) {
    }
    return i;
  }
  if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
    while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
    return i;
  }
  return -1;
}

}  // namespace

Statement::Statement(const QSqlDatabase& db, const QString& sql)
    : query_(db),
      names_(parameterNamesOf(sql)),
      sql_(sql),
      driverName_(db.driverName()),
      databaseName_(db.databaseName()) {
  query_.setForwardOnly(true);
  query_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
  // PostgreSQL prepares only SELECT, INSERT, UPDATE and DELETE; a statement
  // with nothing to bind (CREATE TABLE, ALTER TABLE) runs as it stands.
  if (names_.isEmpty()) return;
  // Kept in the order of names_, so that one index serves parameterNames(), bindAt() and the row
  // writer alike.
  for (const QString& name : names_) placeholders_ << QLatin1Char(':') + name;
  if (!query_.prepare(sql))
    throw DbError::fromSql(DbError::Kind::Statement, query_.lastError(), place());
}

// Defined here because the header only declares RowWriter, and unique_ptr needs the whole type to
// delete it. writer_ is declared after query_, so it goes before the query it was made from.
Statement::~Statement() = default;

// Without parameters nothing was prepared, so no writer is made and exec() keeps running the plain
// text.
void Statement::writeRowsThrough(const Engine& engine) {
  if (!names_.isEmpty()) writer_ = engine.rowWriter(query_, placeholders_);
}

void Statement::bind(const QString& name, const QVariant& value) {
  if (writer_) {
    // A name the text does not hold is passed over without an error.
    const qsizetype index = names_.indexOf(name);
    if (index >= 0) bindAt(int(index), value);
    return;
  }
  query_.bindValue(QLatin1Char(':') + name, bindable(value));
}

void Statement::bindAt(int index, const QVariant& value) {
  if (writer_) {
    writer_->set(index, bindable(value));
    return;
  }
  query_.bindValue(placeholders_.at(index), bindable(value));
}

void Statement::exec() {
  // At the debug level each statement says what it was and how long it
  // took; otherwise this costs the check of a flag.
  QElapsedTimer timer;
  const bool timed = lcDb().isDebugEnabled();
  if (timed) timer.start();
  if (writer_) {
    if (!writer_->exec())
      throw DbError::fromSql(DbError::Kind::Statement, writer_->error(), place());
  } else {
    const bool ok = names_.isEmpty() ? query_.exec(sql_) : query_.exec();
    if (!ok) throw DbError::fromSql(DbError::Kind::Statement, query_.lastError(), place());
  }
  // Reached only after a successful run; a failed one has already thrown.
  if (timed)
    qCDebug(lcDb).noquote() << QStringLiteral("%1 em %2 ms")
                                   .arg(nameOf(sql_))
                                   .arg(double(timer.nsecsElapsed()) / 1e6, 0, 'f', 3);
}

QString Statement::nameOf(const QString& sql) {
  const QString verb = sql.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
  const QStringList tables = tableNamesOf(sql);
  return tables.isEmpty() ? verb : verb + QLatin1Char(' ') + tables.join(QStringLiteral(", "));
}

QStringList Statement::parameterNamesOf(const QString& sql) {
  QStringList names;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    if (const qsizetype skipped = endOfQuoteOrComment(sql, i); skipped >= 0) {
      i = skipped;
    } else if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
      // Steps over the second colon, which would otherwise start a parameter called "type".
      ++i;  // a cast, "value::type"
    } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))) {
      qsizetype end = i + 1;
      while (end < n && isNameChar(sql.at(end))) ++end;
      const QString name = sql.mid(i + 1, end - i - 1);
      if (!names.contains(name)) names << name;
      // The loop's own ++i then lands on the first character after the name.
      i = end - 1;
    }
  }
  return names;
}

QStringList Statement::tableNamesOf(const QString& sql) {
  static const QStringList kBefore{QStringLiteral("FROM"), QStringLiteral("JOIN"),
                                   QStringLiteral("INTO"), QStringLiteral("UPDATE"),
                                   QStringLiteral("TABLE")};
  static const QStringList kSkipped{QStringLiteral("IF"), QStringLiteral("NOT"),
                                    QStringLiteral("EXISTS"), QStringLiteral("ONLY")};
  QStringList tables;
  // True from a keyword until its table is found. In "CREATE TABLE IF NOT EXISTS T", TABLE sets
  // it, the three skipped words leave it set, and T is taken and clears it. One keyword thus
  // yields at most one table.
  bool expecting = false;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = sql.at(i);
    if (const qsizetype skipped = endOfQuoteOrComment(sql, i); skipped >= 0) {
      // A quoted name is none of the program's tables; a comment is a blank.
      if (c != QLatin1Char('-')) expecting = false;
      i = skipped;
    } else if (isNameStart(c)) {
      // The dot belongs to the word here, so "a.b" is kept whole as one table name.
      qsizetype end = i + 1;
      while (end < n && (isNameChar(sql.at(end)) || sql.at(end) == QLatin1Char('.'))) ++end;
      const QString word = sql.mid(i, end - i);
      if (expecting && !kSkipped.contains(word, Qt::CaseInsensitive)) {
        if (!tables.contains(word, Qt::CaseInsensitive)) tables << word;
        expecting = false;
      } else if (!expecting) {
        expecting = kBefore.contains(word, Qt::CaseInsensitive);
      }
      i = end - 1;
    } else if (!c.isSpace()) {
      expecting = false;  // "FROM (SELECT ...)" names no table there
    }
  }
  return tables;
}

DbError::Place Statement::place() const { return {driverName_, databaseName_, sql_}; }

QVariant Statement::bindable(const QVariant& value) {
  // Only a null text is replaced, by an empty one that is not null. A QVariant without a value, or
  // a null of another type, passes unchanged and can still bind as NULL.
  if (value.metaType().id() == QMetaType::QString &&
      static_cast<const QString*>(value.constData())->isNull())
    return QVariant(QString::fromLatin1("", 0));
  return value;
}

}  // namespace qs
