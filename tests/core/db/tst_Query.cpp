/*
 * Runs Query against a live database, once per engine, and checks that rows, values, cursor and
 * errors come out alike whichever engine serves them. A test's data function supplies the engine
 * name; the test then makes its own TestDatabase, creates and fills its tables through the
 * Connection, and opens a Query on them. Some tests also hand the Query a TableDef, to compare
 * reading with and without a description of the columns. Tests that expect a failure also check
 * what is left afterwards: a query that is not open and, in two of them, no rows and no reset
 * signal.
 */
#include <QSignalSpy>
#include <QTest>

#include "EngineRows.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

namespace {

// A table whose NOME column the server compares without regard to case:
// the program's locate must still tell "ana" from "ANA".
void createCaseBlindTable(Connection& c) {
  // PostgreSQL needs a nondeterministic collation, since a deterministic one never calls two
  // different strings equal; level 2 ignores case but still tells accents apart. The other branch
  // uses NOCASE, which SQLite has built in.
  if (c.engine().name() == QLatin1String("postgresql")) {
    c.execute(
        "CREATE COLLATION sem_caixa (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false)");
    c.execute("CREATE TABLE PESSOAS (NOME varchar(10) COLLATE sem_caixa, EMPRESA integer)");
  } else {
    c.execute("CREATE TABLE PESSOAS (NOME varchar(10) COLLATE NOCASE, EMPRESA integer)");
  }
  // EMPRESA numbers the rows from 1 in the order written, so under ORDER BY EMPRESA the row index
  // is EMPRESA - 1: "ana" is row 0, "ANA" rows 1 and 4, "Ana " row 2, "RUI" row 3.
  int n = 0;
  for (const char* nome : {"ana", "ANA", "Ana ", "RUI", "ANA"})
    c.execute("INSERT INTO PESSOAS (NOME, EMPRESA) VALUES (:N, :E)", {{"N", nome}, {"E", ++n}});
}

// One column per type under test. Queries are given a pointer to this definition, and the column
// order here is the order the tests expect back from SELECT *.
const TableDef kTipos{"TIPOS",
                      {{"I", ColumnType::Integer},
                       {"S", ColumnType::SmallInt},
                       {"T", ColumnType::Text, 10},
                       {"D", ColumnType::DateTime},
                       {"M", ColumnType::Money},
                       {"F", ColumnType::Float}}};

// The column list is built from kTipos, so the table and the description later handed to a Query
// cannot drift apart. The dialect supplies the engine's own type names.
void createTypesTable(Connection& c) {
  QStringList defs;
  for (const ColumnDef& col : kTipos.columns)
    defs << col.name + " " + c.dialect().columnType(col.type, col.width);
  c.execute(c.dialect().createTable(kTipos.name, defs));
}

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill the rows that QFETCH reads. Renaming one of a pair without the other leaves the
// test without its engine column.
class TestQuery : public QObject {
  Q_OBJECT

 private slots:
  void locateIsExactWhereTheServerIgnoresCase_data() { addEngineRows(); }
  void locateIsExactWhereTheServerIgnoresCase();
  void locateByTwoColumns_data() { addEngineRows(); }
  void locateByTwoColumns();
  void nullReadsAsEmptyZeroOrNoDate_data() { addEngineRows(); }
  void nullReadsAsEmptyZeroOrNoDate();
  void valuesReadTheSameOnEveryEngine_data();
  void valuesReadTheSameOnEveryEngine();
  void everyRowReadsAsTheFirst_data();
  void everyRowReadsAsTheFirst();
  void reopenReadsTheTableAsItIsNow_data() { addEngineRows(); }
  void reopenReadsTheTableAsItIsNow();
  void dateTimesKeepTheirWallTime_data() { addEngineRows(); }
  void dateTimesKeepTheirWallTime();
  void emptyTextParameterIsNotNull_data() { addEngineRows(); }
  void emptyTextParameterIsNotNull();
  void columnsByNameAnyCase_data() { addEngineRows(); }
  void columnsByNameAnyCase();
  void cursorAndSignals_data() { addEngineRows(); }
  void cursorAndSignals();
  void openErrorCarriesEngineText_data() { addEngineRows(); }
  void openErrorCarriesEngineText();
  void errorAfterSomeRowsFailsTheOpen_data() { addEngineRows(); }
  void errorAfterSomeRowsFailsTheOpen();
  void missingRequiredColumnFailsTheOpen_data();
  void missingRequiredColumnFailsTheOpen();
};

void TestQuery::locateIsExactWhereTheServerIgnoresCase() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  createCaseBlindTable(c);

  // The server itself finds every spelling of "ana" ...
  Query server(c, "SELECT COUNT(*) AS N FROM PESSOAS WHERE NOME = :N");
  server.setParam("N", "ana");
  server.open();
  // The three are EMPRESA 1, 2 and 5. "Ana " is not among them: its trailing space is a difference
  // other than case.
  QCOMPARE(server.integer("N"), 3);

  // ... the program's locate only the exact one, and the first of those.
  Query q(c, "SELECT NOME, EMPRESA FROM PESSOAS ORDER BY EMPRESA");
  q.open();
  // "ANA" stands in rows 1 and 4, and the first of them has to win.
  QVERIFY(q.locate({"NOME"}, {"ANA"}));
  QCOMPARE(q.currentRow(), 1);
  QCOMPARE(q.integer("EMPRESA"), 2);
  // The match is above the current row 1, so the search has to cover the rows from the top and not
  // only those after the cursor.
  QVERIFY(q.locate({"NOME"}, {"ana"}));
  QCOMPARE(q.currentRow(), 0);
  QVERIFY(q.locate({"NOME"}, {"Ana "}));
  QCOMPARE(q.currentRow(), 2);
  // The cursor is parked on "RUI", away from both ends, so that a failed locate which reset it to
  // the first or last row would show.
  q.setCurrentRow(3);
  // No match keeps the cursor where it was.
  QVERIFY(!q.locate({"NOME"}, {"aNa"}));
  // "Ana" without the space must not find "Ana ": trailing blanks count in the comparison.
  QVERIFY(!q.locate({"NOME"}, {"Ana"}));
  QCOMPARE(q.currentRow(), 3);
}

void TestQuery::locateByTwoColumns() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  createCaseBlindTable(c);
  Query q(c, "SELECT NOME, EMPRESA FROM PESSOAS ORDER BY EMPRESA");
  q.open();
  // Both values must match in the same row: row 1 has the name but EMPRESA 2, so the search goes
  // on to row 4.
  QVERIFY(q.locate({"NOME", "EMPRESA"}, {"ANA", 5}));
  QCOMPARE(q.currentRow(), 4);
  // The pairs may come in any order as long as names and values line up, and the text "4" matches
  // the integer 4.
  QVERIFY(q.locate({"EMPRESA", "NOME"}, {QString("4"), "RUI"}));
  QCOMPARE(q.currentRow(), 3);
  // "ANA" and 1 both occur, but in different rows, so this is no match and the cursor stays on row
  // 3.
  QVERIFY(!q.locate({"NOME", "EMPRESA"}, {"ANA", 1}));
  QCOMPARE(q.currentRow(), 3);
  // An unknown column, or a count of values that differs from the count of columns, is an error
  // and not a plain "not found".
  QVERIFY_THROWS_EXCEPTION(DbError, q.locate({"NOME", "NADA"}, {"ANA", 1}));
  QVERIFY_THROWS_EXCEPTION(DbError, q.locate({"NOME"}, {"ANA", 1}));
}

void TestQuery::nullReadsAsEmptyZeroOrNoDate() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  createTypesTable(c);
  c.execute("INSERT INTO TIPOS (I) VALUES (NULL)");
  // The same row is read twice, first with the table described and then with no description, and
  // NULL has to look the same both ways.
  for (const TableDef* table : {&kTipos, static_cast<const TableDef*>(nullptr)}) {
    Query q(c, "SELECT * FROM TIPOS", table);
    q.open();
    QCOMPARE(q.rowCount(), 1);
    for (const char* column : {"I", "S", "T", "D", "M", "F"}) {
      QVERIFY2(q.value(column).isNull(), column);
      QCOMPARE(q.text(column), QString(""));
      // QString compares a null string equal to an empty one, so the comparison above would pass
      // for either; this line demands the empty, non-null one.
      QVERIFY(!q.text(column).isNull());
      QCOMPARE(q.integer(column), 0);
      QVERIFY(!q.dateTime(column).isValid());
    }
  }
  // No current row: NULL, but an unknown column is still an error.
  Query empty(c, "SELECT * FROM TIPOS WHERE I = 1");
  // The one row has I NULL, and NULL = 1 is not true in SQL, so the query opens with no rows and
  // the cursor at -1.
  empty.open();
  QCOMPARE(empty.currentRow(), -1);
  QVERIFY(empty.value("T").isNull());
  QCOMPARE(empty.text("T"), QString(""));
  QVERIFY_THROWS_EXCEPTION(DbError, empty.value("NAOHA"));
}

void TestQuery::valuesReadTheSameOnEveryEngine_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<bool>("described");
  for (const QString& engine : testEngines()) {
    QTest::addRow("%s/described table", qPrintable(engine)) << engine << true;
    QTest::addRow("%s/bare query", qPrintable(engine)) << engine << false;
  }
}

void TestQuery::valuesReadTheSameOnEveryEngine() {
  QFETCH(QString, engine);
  QFETCH(bool, described);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  createTypesTable(c);
  // Whole seconds, so that an engine's handling of fractions plays no part in the comparison.
  const QDateTime when(QDate(2026, 12, 18), QTime(9, 45, 30));
  c.execute("INSERT INTO TIPOS (I, S, T, D, M, F) VALUES (:I, :S, :T, :D, :M, :F)",
            {{"I", 2147483647}, {"S", 12}, {"T", "Olá"}, {"D", when}, {"M", 1234.5}, {"F", 0.25}});
  Query q(c, "SELECT * FROM TIPOS", described ? &kTipos : nullptr);
  q.open();
  QCOMPARE(q.columnNames(), (QStringList{"I", "S", "T", "D", "M", "F"}));
  // The stored type is checked before the value, since toInt() would also convert a text or a
  // double and hide a wrong type. 2147483647 is the largest value a 32-bit int holds.
  QCOMPARE(q.value("I").metaType().id(), int(QMetaType::Int));
  QCOMPARE(q.value("I").toInt(), 2147483647);
  // A small integer has to arrive as a plain Int, the same type as I.
  QCOMPARE(q.value("S").metaType().id(), int(QMetaType::Int));
  QCOMPARE(q.value("S").toInt(), 12);
  QCOMPARE(q.value("T").metaType().id(), int(QMetaType::QString));
  QCOMPARE(q.text("T"), QString("Olá"));
  QCOMPARE(q.value("D").metaType().id(), int(QMetaType::QDateTime));
  QCOMPARE(q.dateTime("D"), when);
  // 1234.5 and 0.25 have exact binary forms, so rounding cannot blur the comparison of either
  // double.
  QCOMPARE(q.value("M").metaType().id(), int(QMetaType::Double));
  QCOMPARE(q.value("M").toDouble(), 1234.5);
  QCOMPARE(q.value("F").metaType().id(), int(QMetaType::Double));
  QCOMPARE(q.value("F").toDouble(), 0.25);
}

void TestQuery::everyRowReadsAsTheFirst_data() { valuesReadTheSameOnEveryEngine_data(); }

// The rows after the first are read another way than the first on some
// engines, and texts that repeat down a column are kept once: every row must
// still read what was written into it, NULL apart from the empty text.
void TestQuery::everyRowReadsAsTheFirst() {
  QFETCH(QString, engine);
  QFETCH(bool, described);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  createTypesTable(c);
  const QDateTime when(QDate(2026, 12, 18), QTime(9, 45, 30));
  // Texts that repeat (flags), then stop repeating, then return; an empty
  // text and a NULL in every few rows.
  auto textOf = [](int i) -> QVariant {
    // The order of the tests matters: the empty text and the NULL come before the ranges. Row 3 is
    // empty, row 5 NULL, row 7 "S", row 41 "Ção 41", row 81 "N" and row 83 "€uro".
    if (i % 7 == 3) return QString("");
    if (i % 7 == 5) return QVariant();
    if (i < 40) return i % 2 ? QStringLiteral("S") : QStringLiteral("N");
    if (i < 80) return QStringLiteral("Ção %1").arg(i);
    return i % 3 ? QStringLiteral("€uro") : QStringLiteral("N");
  };
  constexpr int kRows = 120;
  for (int i = 0; i < kRows; ++i)
    c.execute("INSERT INTO TIPOS (I, S, T, D, M, F) VALUES (:I, :S, :T, :D, :M, :F)",
              {{"I", i % 5 == 4 ? QVariant() : QVariant(i - 60)},
               {"S", i},
               {"T", textOf(i).isNull() ? QVariant() : textOf(i)},
               {"D", i % 6 == 1 ? QVariant() : QVariant(when.addDays(i))},
               {"M", 1000.5 + i},
               {"F", i / 4.0}});
  // S holds i itself, so ordering by it makes row i of the result the row written at step i, and
  // each expected value can be worked out again from i.
  Query q(c, "SELECT * FROM TIPOS ORDER BY S", described ? &kTipos : nullptr);
  q.open();
  QCOMPARE(q.rowCount(), kRows);
  QCOMPARE(q.columnNames(), (QStringList{"I", "S", "T", "D", "M", "F"}));
  for (int i = 0; i < kRows; ++i) {
    q.setCurrentRow(i);
    const QByteArray row = QByteArray::number(i);
    if (i % 5 == 4) {
      QVERIFY2(q.value("I").isNull(), row);
    } else {
      QCOMPARE(q.value("I").metaType().id(), int(QMetaType::Int));
      QCOMPARE(q.integer("I"), i - 60);
    }
    QCOMPARE(q.value("S").metaType().id(), int(QMetaType::Int));
    QCOMPARE(q.integer("S"), i);
    const QVariant text = textOf(i);
    if (text.isNull()) {
      QVERIFY2(q.value("T").isNull(), row);
    } else {
      QCOMPARE(q.value("T").metaType().id(), int(QMetaType::QString));
      // Every seventh row from row 3 holds the empty text, and this line is what tells it from a
      // NULL there.
      QVERIFY2(!q.value("T").isNull(), row);
      QCOMPARE(q.text("T"), text.toString());
    }
    if (i % 6 == 1)
      QVERIFY2(!q.dateTime("D").isValid(), row);
    else
      QCOMPARE(q.dateTime("D"), when.addDays(i));
    // Steps of 1 from 1000.5 and quarters in F are exact in binary, so each row's own value is
    // expected back without rounding.
    QCOMPARE(q.value("M").toDouble(), 1000.5 + i);
    QCOMPARE(q.value("F").metaType().id(), int(QMetaType::Double));
    QCOMPARE(q.value("F").toDouble(), i / 4.0);
  }
}

// A query opened again reads the rows and the columns the table has then.
void TestQuery::reopenReadsTheTableAsItIsNow() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE EMPRESAS (EMPNRO integer, NOME varchar(40))");
  c.execute("INSERT INTO EMPRESAS (EMPNRO, NOME) VALUES (1, 'Ave')");
  Query q(c, "SELECT * FROM EMPRESAS ORDER BY EMPNRO");
  q.open();
  // The first open fixes the starting point: SITE is not there yet, so a later index of 2 can only
  // come from the second open.
  QCOMPARE(q.columnIndex("SITE"), -1);
  c.execute("ALTER TABLE EMPRESAS ADD SITE varchar(40)");
  c.execute("INSERT INTO EMPRESAS (EMPNRO, NOME, SITE) VALUES (2, 'Sul', 'sul.pt')");
  // Opened again with no close between, the same object has to drop the columns it learned the
  // first time as well as the rows.
  q.open();
  QCOMPARE(q.columnNames(), (QStringList{"EMPNRO", "NOME", "SITE"}));
  QCOMPARE(q.rowCount(), 2);
  QCOMPARE(q.columnIndex("site"), 2);
  // The row inserted before the ALTER TABLE has no SITE, so it reads NULL, while the new row has
  // its text.
  QVERIFY(q.value(0, "SITE").isNull());
  QCOMPARE(q.value(1, "SITE").toString(), QString("sul.pt"));
  QCOMPARE(q.value(1, "NOME").toString(), QString("Sul"));
}

void TestQuery::dateTimesKeepTheirWallTime() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  // ALTER DATABASE ... SET reaches only sessions started afterwards, so the test must go on with a
  // new connection and not the one that ran this.
  if (engine == "postgresql")  // a server far from this computer's zone
    db.connection().execute(
        QStringLiteral("ALTER DATABASE \"%1\" SET timezone TO 'Pacific/Chatham'")
            .arg(db.params().databaseName));
  auto c = db.openAnother();
  c->execute("CREATE TABLE DT (D " + c->dialect().columnType(ColumnType::DateTime, 0) + ")");
  // Fifteen minutes before midnight, a shift between zones would be likely to change the date too.
  // Chatham's offset is not a whole number of hours, so the minutes would also be off.
  const QDateTime when(QDate(2026, 12, 18), QTime(23, 45, 30));
  c->execute("INSERT INTO DT (D) VALUES (:D)", {{"D", when}});
  Query q(*c, "SELECT D FROM DT");
  q.open();
  QCOMPARE(q.dateTime("D"), when);
  // Another program reading the table sees the same wall time.
  Query literal(*c, "SELECT COUNT(*) AS N FROM DT WHERE D = :Texto");
  // SQLite has no date type, so there the comparison is between texts and fixes the stored form
  // down to the "T" and the three decimals.
  literal.setParam("Texto", engine == "postgresql" ? QVariant("2026-12-18 23:45:30")
                                                   : QVariant("2026-12-18T23:45:30.000"));
  literal.open();
  QCOMPARE(literal.integer("N"), 1);
}

void TestQuery::emptyTextParameterIsNotNull() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE U (UTIL varchar(10), N integer)");
  c.execute("INSERT INTO U (UTIL, N) VALUES ('', 1)");
  c.execute("INSERT INTO U (UTIL, N) VALUES (NULL, 2)");
  c.execute("INSERT INTO U (UTIL, N) VALUES ('ANA', 3)");
  Query q(c, "Select * from U Where UTIL = :WUtil");
  // A null QString has to be sent as '' and not as NULL: UTIL = NULL is true for no row, and the
  // result would be empty instead of the row with N = 1. The row whose UTIL is NULL must not match
  // either.
  q.setParam("WUtil", QString());  // the user field before anyone typed
  q.open();
  QCOMPARE(q.rowCount(), 1);
  QCOMPARE(q.integer("N"), 1);
  // The parameter is changed while the query is open; the rows for it come with the next open.
  q.setParam("WUtil", "ANA");
  q.open();
  QCOMPARE(q.rowCount(), 1);
  QCOMPARE(q.integer("N"), 3);
  QCOMPARE(q.param("WUtil").toString(), QString("ANA"));
}

void TestQuery::columnsByNameAnyCase() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE EMPRESAS (EMPNRO integer, NOME varchar(40))");
  c.execute("INSERT INTO EMPRESAS (EMPNRO, NOME) VALUES (1, 'Ave')");
  Query q(c, "SELECT * FROM EMPRESAS");
  q.open();
  QCOMPARE(q.columnNames(), (QStringList{"EMPNRO", "NOME"}));
  QCOMPARE(q.columnIndex("nome"), 1);
  // Only case is forgiven: a trailing space makes it another name, and the answer is -1.
  QCOMPARE(q.columnIndex("Nome "), -1);
  QCOMPARE(q.text("Nome"), QString("Ave"));
  QCOMPARE(q.integer("empnro"), 1);
  // A name the result holds twice is its first column, in any spelling.
  Query twice(c, "SELECT EMPNRO AS NOME, NOME FROM EMPRESAS");
  twice.open();
  QCOMPARE(twice.columnIndex("NOME"), 0);
  QCOMPARE(twice.columnIndex("nome"), 0);
  // Both columns are called NOME; the first holds EMPNRO, so the text is "1" and not "Ave".
  QCOMPARE(twice.text("NOME"), QString("1"));
}

void TestQuery::cursorAndSignals() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE N3 (N integer)");
  for (int n : {10, 20, 30}) c.execute("INSERT INTO N3 (N) VALUES (:N)", {{"N", n}});
  Query q(c, "SELECT N FROM N3 ORDER BY N");
  // The spies are attached before the open so that they catch its signals as well.
  QSignalSpy reset(&q, &Query::rowsReset);
  QSignalSpy moved(&q, &Query::currentRowChanged);
  QCOMPARE(q.currentRow(), -1);
  q.open();
  QCOMPARE(reset.size(), 1);
  // takeLast() also removes the signal from the spy. The count of 2 further down therefore holds
  // only if the open sent a single move, each successful next() one, and the failing next() none.
  QCOMPARE(moved.takeLast().at(0).toInt(), 0);
  QVERIFY(q.next());
  QVERIFY(q.next());
  QCOMPARE(q.integer("N"), 30);
  QVERIFY(!q.next());
  QCOMPARE(moved.size(), 2);
  q.setCurrentRow(99);  // clamped
  QCOMPARE(q.currentRow(), 2);
  QCOMPARE(moved.size(), 2);  // it did not move
  // A negative row is clamped to the first one; it does not mean "no row".
  q.setCurrentRow(-5);
  QCOMPARE(q.currentRow(), 0);
  // Reading by row number works without moving the cursor, which is on row 0 here.
  QCOMPARE(q.value(1, "N").toInt(), 20);
  q.close();
  QCOMPARE(reset.size(), 2);
  // Closing counts as a reset of the rows and moves the cursor back to -1, both announced by
  // signals.
  QCOMPARE(moved.takeLast().at(0).toInt(), -1);
  QVERIFY(!q.isOpen());
  QVERIFY(!q.hasCurrentRow());
}

void TestQuery::openErrorCarriesEngineText() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Query q(db.connection(), "SELECT * FROM NAOEXISTE WHERE A = :A");
  try {
    q.open();
    QFAIL("a query on a missing table opened");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Statement);
    // The case is ignored because PostgreSQL folds unquoted names to lower case, while SQLite
    // reports the name as written.
    QVERIFY2(e.text().contains("naoexiste", Qt::CaseInsensitive), qPrintable(e.text()));
  }
  QVERIFY(!q.isOpen());
}

// A statement that fails at its fourth row, after the first rows have been
// read, fails the open: three rows must not pass for the whole result.
void TestQuery::errorAfterSomeRowsFailsTheOpen() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE NUMEROS (V bigint)");
  const bool postgres = engine == QLatin1String("postgresql");
  // On PostgreSQL the quotients are 3, 5 and 10 until V = 4 makes the divisor 0. On SQLite the
  // last value is the smallest 64-bit integer, which has no positive counterpart for abs() to
  // return.
  for (const char* v : {"1", "2", "3", postgres ? "4" : "-9223372036854775808"})
    c.execute(QStringLiteral("INSERT INTO NUMEROS (V) VALUES (%1)").arg(v));
  // Division by zero on PostgreSQL, integer overflow in abs() on SQLite.
  Query q(c,
          postgres ? "SELECT 10 / (4 - V) AS A FROM NUMEROS" : "SELECT abs(V) AS A FROM NUMEROS");
  QSignalSpy reset(&q, &Query::rowsReset);
  try {
    q.open();
    QFAIL(qPrintable(
        QStringLiteral("the open read %1 rows and reported no error").arg(q.rowCount())));
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Statement);
    QVERIFY2(e.text().contains(postgres ? "division by zero" : "overflow"), qPrintable(e.text()));
  }
  QVERIFY(!q.isOpen());
  QCOMPARE(q.rowCount(), 0);
  // No reset is sent for the failed open, so a listener is never told of rows that were then
  // dropped.
  QCOMPARE(reset.size(), 0);
}

void TestQuery::missingRequiredColumnFailsTheOpen_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("missing");  // the column the error names; empty: it opens
  QTest::addColumn<int>("kind");
  for (const QString& engine : testEngines()) {
    // The kind of 0 is a filler here: the test returns before it looks at the kind when no column
    // is missing.
    QTest::addRow("%s/every column there", qPrintable(engine))
        << engine << "SELECT * FROM EMPRESAS" << QString() << 0;
    // SELECT * asks the table for all it has, so the statement alone would succeed; the error has
    // to come from the check on required columns, and in the database's words.
    QTest::addRow("%s/dropped from the table", qPrintable(engine))
        << engine << "SELECT * FROM SEMSITE"
        << "WEBSITE" << int(DbError::Kind::Statement);
    // Here the table does have WEBSITE and only the statement omits it, so the error is of kind
    // Data and not Statement.
    QTest::addRow("%s/left out by the statement", qPrintable(engine))
        << engine << "SELECT EMPNRO, NOME FROM EMPRESAS"
        << "WEBSITE" << int(DbError::Kind::Data);
  }
}

// A table that lost a column the program reads must stop the query when it
// opens, with the database's own words where it is the table that lacks it.
void TestQuery::missingRequiredColumnFailsTheOpen() {
  QFETCH(QString, engine);
  QFETCH(QString, sql);
  QFETCH(QString, missing);
  QFETCH(int, kind);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& c = db.connection();
  c.execute("CREATE TABLE EMPRESAS (EMPNRO integer, NOME varchar(40), WEBSITE varchar(40))");
  c.execute("INSERT INTO EMPRESAS (EMPNRO, NOME, WEBSITE) VALUES (1, 'Alfa', 'alfa.pt')");
  c.execute("CREATE TABLE SEMSITE (EMPNRO integer, NOME varchar(40))");
  c.execute("INSERT INTO SEMSITE (EMPNRO, NOME) VALUES (1, 'Alfa')");
  // The description lists WEBSITE even for SEMSITE, which was created without it: that is the
  // mismatch between program and database under test.
  const TableDef table{sql.contains("SEMSITE") ? "SEMSITE" : "EMPRESAS",
                       {{"EMPNRO", ColumnType::Integer},
                        {"NOME", ColumnType::Text, 40},
                        {"WEBSITE", ColumnType::Text, 40}}};
  Query q(c, sql, &table);
  // The requirement is set before the open, which is when it is checked.
  q.requireColumns(table.columnNames());
  QSignalSpy reset(&q, &Query::rowsReset);
  if (missing.isEmpty()) {
    q.open();
    QCOMPARE(q.text("WEBSITE"), QStringLiteral("alfa.pt"));
    return;
  }
  try {
    q.open();
    QFAIL("a query without one of its columns opened");
  } catch (const DbError& e) {
    QCOMPARE(int(e.kind()), kind);
    QVERIFY2(e.text().contains(missing, Qt::CaseInsensitive), qPrintable(e.text()));
  }
  QVERIFY(!q.isOpen());
  QCOMPARE(q.rowCount(), 0);
  QCOMPARE(reset.size(), 0);
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below, after
// the class.
QS_TEST_GUILESS_MAIN(TestQuery)
#include "tst_Query.moc"
