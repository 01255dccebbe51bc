// The write-back statements of the central tables, run for real: every
// column written and read back, a changed key found by its old value, and
// the server build's narrower EMPRESAS statements leaving the later columns
// alone; the selects of one computer's rows.
#include <QTest>

#include "CentralSchema.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

// A value that fills a column of that type: texts to their whole width, so a
// statement that lists a column twice or binds it to the wrong parameter shows.
QVariant sampleValue(const ColumnDef& column, int seed) {
  switch (column.type) {
    case ColumnType::Integer:
      return 100 + seed;
    case ColumnType::SmallInt:
      return 10 + seed;
    case ColumnType::Money:
      return 1000.25 + seed;
    case ColumnType::Float:
      return 0.5 + seed;
    case ColumnType::DateTime:
      return QDateTime(QDate(2026, 12, 1 + seed), QTime(0, 0));
    case ColumnType::Text:
      break;
  }
  const QString tag = column.name.left(2) + QString::number(seed);
  return tag.leftJustified(column.width, QLatin1Char('x'), true);
}

struct StatementSet {
  const TableDef* table;
  QString select;
  UpdateSql updates;
  QStringList keys;
  QStringList written;  // the columns its insert and modify statements cover
};

StatementSet statementSet(const QString& name) {
  auto upTo = [](const TableDef& t, const QString& last) {
    QStringList names;
    for (const ColumnDef& c : t.columns) {
      names << c.name;
      if (c.name == last) break;
    }
    return names;
  };
  if (name == "UpEmpresasSQL")
    return {&central::empresas(),
            central::empresasSelect(false),
            central::empresasUpdates(false),
            {"EMPNRO"},
            central::empresas().columnNames()};
  if (name == "UpEmpresasSQL server build")
    return {&central::empresas(),
            central::empresasSelect(true),
            central::empresasUpdates(true),
            {"EMPNRO"},
            upTo(central::empresas(), "GESVENDAS")};
  if (name == "UpParamUtilSQL")
    return {&central::paramutil(),
            "SELECT * FROM PARAMUTIL",
            central::paramutilUpdates(),
            {"COMP_NAME", "UTIL", "EMPNRO", "APLICACAO"},
            central::paramutil().columnNames()};
  return {&central::versaolocal(),
          "SELECT * FROM VERSAOLOCAL",
          central::versaolocalUpdates(),
          {"COMP_NAME", "DESC_PROG"},
          central::versaolocal().columnNames()};
}

void fill(CachedQuery& q, const StatementSet& set, int seed) {
  for (const QString& column : set.written)
    q.setField(column, sampleValue(*set.table->column(column), seed));
}

// Each row of the table as "value|value|..." over the given columns, sorted:
// the engines return updated rows in different orders.
QStringList stored(Connection& c, const TableDef& table, const QStringList& columns) {
  Query q(c, "SELECT " + columns.join(", ") + " FROM " + table.name, &table);
  q.open();
  QStringList rows;
  for (int r = 0; r < q.rowCount(); ++r) {
    QStringList values;
    for (const QString& column : columns) values << q.value(r, column).toString();
    rows << values.join('|');
  }
  rows.sort();
  return rows;
}

QString expectedRow(const StatementSet& set, const QStringList& columns, int seed) {
  QStringList values;
  for (const QString& column : columns)
    values << (set.written.contains(column)
                   ? sampleValue(*set.table->column(column), seed).toString()
                   : QString());
  return values.join('|');
}

// A central database at the current schema, its EMPRESAS widened as every
// start widens it.
void makeCentral(TestDatabase& db) {
  CentralSchema::create(db.connection(), 9, true);
  db.connection().executeBatch(central::alterEmpresas(db.connection().dialect()));
}

}  // namespace

class TestCentralQueries : public QObject {
  Q_OBJECT

 private slots:
  void empresasColumnsPerBuild_data() {
    QTest::addColumn<bool>("serverBuild");
    QTest::addColumn<QString>("lastRead");
    QTest::addRow("workstation") << false << "REGISTO";
    QTest::addRow("server") << true << "SERVERNAME";
  }
  void empresasColumnsPerBuild() {
    QFETCH(bool, serverBuild);
    QFETCH(QString, lastRead);
    TestDatabase db;
    makeCentral(db);
    Query q(db.connection(), central::empresasSelect(serverBuild), &central::empresas());
    q.open();
    const QStringList all = central::empresas().columnNames();
    const QStringList expected = all.mid(0, all.indexOf(lastRead) + 1);
    QStringList read;
    for (const QString& c : q.columnNames()) read << c.toUpper();
    QCOMPARE(read, expected);
  }

  void writeBack_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("set");
    for (const char* engine : {"sqlite", "postgresql"})
      for (const char* set :
           {"UpEmpresasSQL", "UpEmpresasSQL server build", "UpParamUtilSQL", "UPVERSAO"})
        QTest::addRow("%s/%s", engine, set) << QString(engine) << QString(set);
  }
  // Insert two rows, modify the first one's key and every written column,
  // delete the second: each apply must reach exactly the intended row.
  void writeBack() {
    QFETCH(QString, engine);
    QFETCH(QString, set);
    QS_REQUIRE_ENGINE(engine);
    TestDatabase db(engine);
    makeCentral(db);
    const StatementSet s = statementSet(set);
    const QStringList all = s.table->columnNames();

    CachedQuery q(db.connection(), s.select, *s.table, s.updates);
    q.open();
    for (int seed : {1, 2}) {
      q.append();
      fill(q, s, seed);
      q.post();
    }
    q.applyUpdates();
    QCOMPARE(stored(db.connection(), *s.table, all),
             (QStringList{expectedRow(s, all, 1), expectedRow(s, all, 2)}));

    q.open();
    auto keyOf = [&](int seed) {
      QVariantList key;
      for (const QString& k : s.keys) key << sampleValue(*s.table->column(k), seed);
      return key;
    };
    QVERIFY(q.locate(s.keys, keyOf(1)));
    q.edit();
    fill(q, s, 3);
    q.post();
    q.applyUpdates();
    QCOMPARE(stored(db.connection(), *s.table, all),
             (QStringList{expectedRow(s, all, 2), expectedRow(s, all, 3)}));

    q.open();
    QVERIFY(q.locate(s.keys, keyOf(2)));
    q.deleteCurrent();
    q.applyUpdates();
    QCOMPARE(stored(db.connection(), *s.table, all), QStringList{expectedRow(s, all, 3)});
  }

  void oneComputersRows_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("table");
    for (const char* engine : {"sqlite", "postgresql"})
      for (const char* table : {"PARAMUTIL", "VERSAOLOCAL"})
        QTest::addRow("%s/%s", engine, table) << QString(engine) << QString(table);
  }
  // A computer's handover and version rows are those of its name exactly:
  // SQLite and PostgreSQL compare texts with their case, so a name that
  // differs in case only, or goes on, is another computer's. (A server blind
  // to case answers with those as well; the handover drops them itself.)
  void oneComputersRows() {
    QFETCH(QString, engine);
    QFETCH(QString, table);
    QS_REQUIRE_ENGINE(engine);
    TestDatabase db(engine);
    makeCentral(db);
    for (const char* name : {"pc-teste", "PC-TESTE", "Pc-Teste", "PC-TESTE2"})
      db.connection().execute(QStringLiteral("INSERT INTO %1 (COMP_NAME) VALUES (:C)").arg(table),
                              {{"C", QString(name)}});
    const bool paramutil = table == QLatin1String("PARAMUTIL");
    Query q(db.connection(), paramutil ? central::kParamutilSelect : central::kVersaoLocalSelect,
            paramutil ? &central::paramutil() : &central::versaolocal());
    q.setParam("XCompStr", "PC-TESTE");
    q.open();
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.text("COMP_NAME"), QStringLiteral("PC-TESTE"));
  }

  // The server build never writes the columns after GESVENDAS, so a company
  // row it modifies keeps its servers and its SERVERNAME.
  void serverBuildKeepsLaterEmpresasColumns() {
    TestDatabase db;
    makeCentral(db);
    db.connection().execute(
        "INSERT INTO EMPRESAS (EMPNRO, NOME, SERVERNAME, MTBDCONTAB, REGISTO) "
        "VALUES (7, 'Antes', 'SRV', 'SRVCONTAB', 'R1')");
    CachedQuery q(db.connection(), central::empresasSelect(true), central::empresas(),
                  central::empresasUpdates(true));
    q.open();
    q.edit();
    q.setField("NOME", "Depois");
    q.post();
    q.applyUpdates();
    QCOMPARE(stored(db.connection(), central::empresas(),
                    {"EMPNRO", "NOME", "SERVERNAME", "MTBDCONTAB", "REGISTO"}),
             QStringList{"7|Depois|SRV|SRVCONTAB|R1"});
  }
};

QS_TEST_GUILESS_MAIN(TestCentralQueries)
#include "tst_CentralQueries.moc"
