// A query filled on a thread of its own: the rows come in batches between
// events, in order, and a fill given up brings none of its rows after.
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "EngineRows.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

namespace {

// Group 1 holds more rows than one batch several times over, group 2 fewer
// and other ones; each in the order of NOME, which N follows.
constexpr int kFirstGroup = 2300;
constexpr int kSecondGroup = 700;

void createList(Connection& c) {
  c.execute("CREATE TABLE LISTA (NOME varchar(30), GRUPO integer, N integer)");
  c.begin();
  for (int n = 1; n <= kFirstGroup + kSecondGroup; ++n) {
    const bool first = n <= kFirstGroup;
    c.execute("INSERT INTO LISTA (NOME, GRUPO, N) VALUES (:NOME, :GRUPO, :N)",
              {{"NOME",
                QStringLiteral("%1 %2").arg(first ? "Empresa" : "Outra").arg(n, 5, 10, QChar('0'))},
               {"GRUPO", first ? 1 : 2},
               {"N", n}});
  }
  c.commit();
}

const QString kSelect = QStringLiteral("SELECT NOME, N FROM LISTA WHERE GRUPO = :G ORDER BY NOME");

// The query's rows as "NOME N", in order.
QStringList rowsOf(const Query& q) {
  QStringList rows;
  for (int r = 0; r < q.rowCount(); ++r)
    rows << q.value(r, "NOME").toString() + ' ' + q.value(r, "N").toString();
  return rows;
}

QStringList group(int g) {
  QStringList rows;
  const int from = g == 1 ? 1 : kFirstGroup + 1;
  const int to = g == 1 ? kFirstGroup : kFirstGroup + kSecondGroup;
  for (int n = from; n <= to; ++n)
    rows << QStringLiteral("%1 %2 %3")
                .arg(g == 1 ? "Empresa" : "Outra")
                .arg(n, 5, 10, QChar('0'))
                .arg(n);
  return rows;
}

// Until every fill thread of `q` has ended and its hand-overs have run.
bool fillThreadsEnded(Query& q) {
  return QTest::qWaitFor([&] { return q.findChildren<QThread*>().isEmpty(); }, 30000);
}

}  // namespace

class TestQueryFill : public QObject {
  Q_OBJECT

 private slots:
  void rowsComeInOrderInBatches_data() { addEngineRows(); }
  void rowsComeInOrderInBatches();
  void aFillGivenUpBringsNoRows_data();
  void aFillGivenUpBringsNoRows();
  void aFailedFillLeavesTheQueryClosed_data();
  void aFailedFillLeavesTheQueryClosed();
  void aCachedQueryFilledCancelsBackToEveryRow_data() { addEngineRows(); }
  void aCachedQueryFilledCancelsBackToEveryRow();
};

void TestQueryFill::rowsComeInOrderInBatches() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  createList(db.connection());
  Query q(db.connection(), kSelect);
  q.setParam("G", 1);
  QSignalSpy reset(&q, &Query::rowsReset);
  QSignalSpy appended(&q, &Query::rowsAppended);
  QSignalSpy finished(&q, &Query::fillFinished);
  // Each batch is announced with the rows not yet there and told once they
  // are, at the end, right after the ones before.
  QStringList wrong;
  int expectedFirst = -1;
  connect(&q, &Query::rowsAboutToBeAppended, this, [&](int first, int last) {
    if (first != q.rowCount() || last < first)
      wrong << QStringLiteral("about %1-%2").arg(first).arg(last);
    expectedFirst = first;
  });
  connect(&q, &Query::rowsAppended, this, [&](int first, int last) {
    if (first != expectedFirst || last != q.rowCount() - 1)
      wrong << QStringLiteral("appended %1-%2").arg(first).arg(last);
  });
  // The user moves to the fourth row as soon as the first ones are there.
  connect(&q, &Query::rowsReset, this, [&] {
    if (q.rowCount() > 3) q.setCurrentRow(3);
  });

  q.fill();
  QVERIFY(q.isFilling());
  QVERIFY(!q.isOpen());  // until its first batch
  QCOMPARE(q.rowCount(), 0);
  QVERIFY(finished.wait(30000));

  QCOMPARE(finished.size(), 1);
  QVERIFY(!q.isFilling());
  QVERIFY(!q.fillError());
  QVERIFY(q.isOpen());
  QCOMPARE(rowsOf(q), group(1));
  QCOMPARE(reset.size(), 1);  // the first batch opened it
  QVERIFY2(appended.size() >= 2, "the rows came in one piece");
  QCOMPARE(wrong, QStringList());
  QCOMPARE(q.currentRow(), 3);  // where the user put it, rows coming after
  QCOMPARE(q.integer("N"), 4);
}

void TestQueryFill::aFillGivenUpBringsNoRows_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("then");
  for (const QString& engine : testEngines())
    for (const char* then : {"fill", "open", "close"})
      QTest::addRow("%s/%s", qPrintable(engine), then) << engine << QString(then);
}

void TestQueryFill::aFillGivenUpBringsNoRows() {
  QFETCH(QString, engine);
  QFETCH(QString, then);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  createList(db.connection());
  Query q(db.connection(), kSelect);
  q.setParam("G", 1);
  QSignalSpy finished(&q, &Query::fillFinished);
  // Given up as its first batch is shown, more of its rows still to come.
  bool givenUp = false;
  connect(&q, &Query::rowsReset, this, [&] {
    if (givenUp || !q.isFilling() || q.rowCount() == 0) return;
    givenUp = true;
    q.setParam("G", 2);
    if (then == "fill")
      q.fill();
    else if (then == "open")
      q.open();
    else
      q.close();
  });
  q.fill();
  QVERIFY(QTest::qWaitFor([&] { return givenUp; }, 30000));
  if (then == "fill") QVERIFY(finished.wait(30000));
  QCOMPARE(rowsOf(q), then == "close" ? QStringList() : group(2));
  // However long the first fill's thread goes on, none of its rows come.
  QVERIFY(fillThreadsEnded(q));
  QCOMPARE(rowsOf(q), then == "close" ? QStringList() : group(2));
  QCOMPARE(q.isOpen(), then != "close");
  QCOMPARE(finished.size(), then == "fill" ? 1 : 0);
}

void TestQueryFill::aFailedFillLeavesTheQueryClosed_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("required");
  for (const QString& engine : testEngines()) {
    QTest::addRow("%s/missing table", qPrintable(engine))
        << engine << "SELECT NOME FROM NENHUMA" << QString();
    QTest::addRow("%s/missing column", qPrintable(engine)) << engine << kSelect << "MORADA";
  }
}

void TestQueryFill::aFailedFillLeavesTheQueryClosed() {
  QFETCH(QString, engine);
  QFETCH(QString, sql);
  QFETCH(QString, required);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  createList(db.connection());
  Query q(db.connection(), sql);
  q.setParam("G", 1);
  if (!required.isEmpty()) q.requireColumns({"NOME", required});
  QSignalSpy reset(&q, &Query::rowsReset);
  QSignalSpy finished(&q, &Query::fillFinished);
  q.fill();
  QVERIFY(finished.wait(30000));
  QVERIFY(q.fillError());
  QVERIFY(!q.isOpen());
  QCOMPARE(q.rowCount(), 0);
  QCOMPARE(reset.size(), 0);
  // The same statement opened at once fails as the fill did.
  try {
    q.open();
    QFAIL("the open did not fail");
  } catch (const DbError& e) {
    QCOMPARE(q.fillError()->text(), e.text());
  }
}

QS_TEST_GUILESS_MAIN(TestQueryFill)
// A cached query's rows as a fill brought them are its rows as read, the
// later batches as much as the first: an edit of a row far down, cancelled,
// gives back every row and the value it had.
void TestQueryFill::aCachedQueryFilledCancelsBackToEveryRow() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  createList(db.connection());
  const TableDef table{"LISTA", {{"NOME", ColumnType::Text, 30}, {"N", ColumnType::Integer}}};
  const UpdateSql updates{{}, "update LISTA set NOME = :NOME where N = :OLD_N", {}};
  CachedQuery q(db.connection(), kSelect, table, updates);
  q.setParam("G", 1);
  QSignalSpy finished(&q, &Query::fillFinished);
  q.fill();
  QVERIFY(finished.wait(30000));
  QCOMPARE(rowsOf(q), group(1));

  q.setCurrentRow(kFirstGroup - 1);
  q.edit();
  q.setField("NOME", "Mudada");
  q.post();
  q.cancelUpdates();
  QCOMPARE(rowsOf(q), group(1));
}

#include "tst_QueryFill.moc"
