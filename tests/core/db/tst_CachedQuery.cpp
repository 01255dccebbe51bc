#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <optional>

#include "CentralSchema.h"
#include "EngineRows.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

const QDateTime kWhen(QDate(2026, 12, 18), QTime(10, 0));

// A PARAMUTIL database at the current schema with one handover row.
struct HandoverFixture {
  explicit HandoverFixture(const QString& engine) : db(engine) {
    CentralSchema::create(db.connection(), 9, true);
    db.connection().execute(
        "INSERT INTO PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO, DATA, PASSWOR) "
        "VALUES ('PC01', 'ANA', 1, 'FACTURACAO', '2026', NULL, 'x')");
  }
  std::unique_ptr<CachedQuery> query(const QString& comp = "PC01") {
    auto q = std::make_unique<CachedQuery>(db.connection(), central::kParamutilSelect,
                                           central::paramutil(), central::paramutilUpdates());
    q->setParam("XCompStr", comp);
    q->open();
    return q;
  }
  // The query read again after CONTAB and STOCKS of company 1 were written
  // beside the first row.
  std::unique_ptr<CachedQuery> queryOverThreeRows();
  // What the database holds, read on a connection of its own.
  QStringList stored() {
    auto other = db.openAnother();
    Query q(*other,
            "SELECT COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO, PASSWOR FROM PARAMUTIL "
            "ORDER BY APLICACAO, EMPNRO");
    q.open();
    QStringList rows;
    for (int r = 0; r < q.rowCount(); ++r) {
      q.setCurrentRow(r);
      rows << QStringList{q.text("COMP_NAME"), q.text("UTIL"), q.text("EMPNRO"),
                          q.text("APLICACAO"), q.text("ANO"),  q.text("PASSWOR")}
                  .join('|');
    }
    return rows;
  }
  TestDatabase db;
};

void appendHandover(CachedQuery& q, const QString& application, int company) {
  q.append();
  q.setField("COMP_NAME", "PC01");
  q.setField("UTIL", "ANA");
  q.setField("EMPNRO", company);
  q.setField("APLICACAO", application);
  q.setField("ANO", "2026");
  q.setField("DATA", kWhen);
  q.setField("PASSWOR", "segredo");
  q.post();
}

std::unique_ptr<CachedQuery> HandoverFixture::queryOverThreeRows() {
  auto q = query();
  appendHandover(*q, "CONTAB", 1);
  appendHandover(*q, "STOCKS", 1);
  q->applyUpdates();
  return query();
}

}  // namespace

class TestCachedQuery : public QObject {
  Q_OBJECT

 private slots:
  void insertModifyDeleteReachTheTable_data() { addEngineRows(); }
  void insertModifyDeleteReachTheTable();
  void modifyFindsTheRowByItsFetchedKey_data() { addEngineRows(); }
  void modifyFindsTheRowByItsFetchedKey();
  void longTextIsCutToItsColumn_data();
  void longTextIsCutToItsColumn();
  void failedApplyLeavesTableAndCacheIntact_data() { addEngineRows(); }
  void failedApplyLeavesTableAndCacheIntact();
  void changesToOneRowMakeOneChange_data();
  void changesToOneRowMakeOneChange();
  void aModifyWritesOnlyTheColumnsItChanged_data() { addEngineRows(); }
  void aModifyWritesOnlyTheColumnsItChanged();
  void fillIfEmptyKeepsWhatAnotherProgramStored_data();
  void fillIfEmptyKeepsWhatAnotherProgramStored();
  void refreshReadsTheRowAsStoredNow_data() { addEngineRows(); }
  void refreshReadsTheRowAsStoredNow();
  void aModifyAfterARefreshStartsFromTheRowRead_data();
  void aModifyAfterARefreshStartsFromTheRowRead();
  void appliesInTurnWaitForEachOther_data();
  void appliesInTurnWaitForEachOther();
  void editOfARepeatedTextChangesItsRowOnly_data() { addEngineRows(); }
  void editOfARepeatedTextChangesItsRowOnly();
  void cancelRestoresTheRows_data() { addEngineRows(); }
  void editsChangeAValueToAnotherKind_data() { addEngineRows(); }
  void editsChangeAValueToAnotherKind();
  void cancelRestoresTheRows();
  void bindsOnlyTheParametersAStatementNames_data() { addEngineRows(); }
  void bindsOnlyTheParametersAStatementNames();
  void writesEveryValueAsTheDriverBindsIt();
  void editingErrors();
};

void TestCachedQuery::insertModifyDeleteReachTheTable() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  QCOMPARE(q->rowCount(), 1);
  appendHandover(*q, "CONTAB", 1);
  appendHandover(*q, "STOCKS", 2);
  QVERIFY(q->hasPendingChanges());
  QCOMPARE(f.stored().size(), 1);  // nothing written before the apply
  q->applyUpdates();
  QVERIFY(!q->hasPendingChanges());
  QVERIFY(!f.db.connection().inTransaction());
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|1|FACTURACAO|2026|x",
                        "PC01|ANA|2|STOCKS|2026|segredo"}));

  auto again = f.query();
  QVERIFY(again->locate({"APLICACAO"}, {"STOCKS"}));
  QCOMPARE(again->dateTime("DATA"), kWhen);
  again->edit();
  again->setField("ANO", "2027");
  again->applyUpdates();  // posts the row still being edited
  QVERIFY(again->locate({"APLICACAO"}, {"FACTURACAO"}));
  again->deleteCurrent();
  again->applyUpdates();
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|2|STOCKS|2027|segredo"}));
}

void TestCachedQuery::modifyFindsTheRowByItsFetchedKey() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  q->edit();
  q->setField("APLICACAO", "SALARIOS");  // a key column
  q->post();
  q->edit();
  q->setField("EMPNRO", 7);
  q->post();
  q->applyUpdates();
  QCOMPARE(f.stored(), (QStringList{"PC01|ANA|7|SALARIOS|2026|x"}));
  // After the apply the written values are the row's old values.
  q->edit();
  q->setField("PASSWOR", "novo");
  q->applyUpdates();
  q->deleteCurrent();
  q->applyUpdates();
  QCOMPARE(f.stored(), QStringList{});
}

void TestCachedQuery::longTextIsCutToItsColumn_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("column");
  QTest::addColumn<int>("width");
  for (const QString& engine : testEngines()) {
    QTest::addRow("%s/COMP_NAME", qPrintable(engine)) << engine << "COMP_NAME" << 30;
    QTest::addRow("%s/PASSWOR", qPrintable(engine)) << engine << "PASSWOR" << 15;
    QTest::addRow("%s/ANO", qPrintable(engine)) << engine << "ANO" << 4;
  }
}

void TestCachedQuery::longTextIsCutToItsColumn() {
  QFETCH(QString, engine);
  QFETCH(QString, column);
  QFETCH(int, width);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  const QString longText = QStringLiteral("Ção-%1").arg(QString(60, QChar('x')));
  auto q = f.query();
  appendHandover(*q, "CONTAB", 1);
  q->edit();
  q->setField(column, longText);
  QCOMPARE(q->text(column), longText.left(width));
  q->applyUpdates();

  auto other = f.db.openAnother();
  Query check(*other,
              QStringLiteral("SELECT %1 FROM PARAMUTIL WHERE APLICACAO = 'CONTAB'").arg(column));
  check.open();
  QCOMPARE(check.rowCount(), 1);
  QCOMPARE(check.text(column), longText.left(width));
}

// Other programs write the same rows: what they changed after the fetch
// stays, also when two rows of one apply change different columns.
void TestCachedQuery::aModifyWritesOnlyTheColumnsItChanged() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.queryOverThreeRows();
  auto other = f.db.openAnother();
  other->execute("UPDATE PARAMUTIL SET PASSWOR = 'outra', ANO = '1999' WHERE APLICACAO = 'CONTAB'");
  other->execute("UPDATE PARAMUTIL SET ANO = '1998' WHERE APLICACAO = 'STOCKS'");

  QVERIFY(q->locate({"APLICACAO"}, {"CONTAB"}));
  q->edit();
  q->setField("UTIL", "JOSE");
  q->setField("ANO", "1999");  // and back: no change of this program's
  q->setField("ANO", "2026");
  q->post();
  QVERIFY(q->locate({"APLICACAO"}, {"STOCKS"}));
  q->edit();
  q->setField("PASSWOR", "nova");
  q->applyUpdates();
  QCOMPARE(f.stored(), (QStringList{"PC01|JOSE|1|CONTAB|1999|outra", "PC01|ANA|1|FACTURACAO|2026|x",
                                    "PC01|ANA|1|STOCKS|1998|nova"}));
}

void TestCachedQuery::fillIfEmptyKeepsWhatAnotherProgramStored_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QVariant>("atFetch");    // PASSWOR when the row was read
  QTest::addColumn<QVariant>("meanwhile");  // written by another program since; null: nothing
  QTest::addColumn<bool>("written");
  QTest::addColumn<QString>("stored");
  for (const QString& engine : testEngines()) {
    const QByteArray e = engine.toUtf8();
    QTest::addRow("%s/NULL, still NULL", e.data())
        << engine << QVariant() << QVariant() << true << "nova";
    QTest::addRow("%s/empty, still empty", e.data())
        << engine << QVariant("") << QVariant() << true << "nova";
    QTest::addRow("%s/NULL, emptied meanwhile", e.data())
        << engine << QVariant() << QVariant("") << true << "nova";
    QTest::addRow("%s/NULL, filled meanwhile", e.data())
        << engine << QVariant() << QVariant("outra") << false << "outra";
    QTest::addRow("%s/empty, filled meanwhile", e.data())
        << engine << QVariant("") << QVariant("outra") << false << "outra";
  }
}

void TestCachedQuery::fillIfEmptyKeepsWhatAnotherProgramStored() {
  QFETCH(QString, engine);
  QFETCH(QVariant, atFetch);
  QFETCH(QVariant, meanwhile);
  QFETCH(bool, written);
  QFETCH(QString, stored);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  f.db.connection().execute("UPDATE PARAMUTIL SET PASSWOR = :P", {{"P", atFetch}});
  auto q = f.query();
  auto other = f.db.openAnother();
  other->execute("UPDATE PARAMUTIL SET ANO = '1999'");
  if (meanwhile.isValid()) other->execute("UPDATE PARAMUTIL SET PASSWOR = :P", {{"P", meanwhile}});

  QCOMPARE(q->fillIfEmpty("PASSWOR", "nova"), written);
  QCOMPARE(q->text("PASSWOR"), stored);
  QVERIFY(!q->hasPendingChanges());
  QVERIFY(!f.db.connection().inTransaction());
  // That column alone: the year another program wrote stays.
  QCOMPARE(f.stored(), QStringList{"PC01|ANA|1|FACTURACAO|1999|" + stored});
  // The row keeps the stored value: nothing to undo, nothing to write again.
  q->cancelUpdates();
  QCOMPARE(q->text("PASSWOR"), stored);
}

void TestCachedQuery::refreshReadsTheRowAsStoredNow() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  auto other = f.db.openAnother();

  other->execute("UPDATE PARAMUTIL SET ANO = '1999'");
  QVERIFY(q->refreshCurrent());
  QCOMPARE(q->text("ANO"), QStringLiteral("1999"));
  // What was read is the row as fetched: nothing to undo, nothing to write.
  QVERIFY(!q->hasPendingChanges());
  q->cancelUpdates();
  QCOMPARE(q->text("ANO"), QStringLiteral("1999"));

  // This program's own change is never read over.
  q->edit();
  q->setField("PASSWOR", "nova");
  q->post();
  QVERIFY_THROWS_EXCEPTION(DbError, q->refreshCurrent());
  QCOMPARE(q->text("PASSWOR"), QStringLiteral("nova"));
  QCOMPARE(q->pendingChangeCount(), 1);

  // A row gone from the table stays as it was read last.
  q->cancelUpdates();
  other->execute("DELETE FROM PARAMUTIL");
  QVERIFY(!q->refreshCurrent());
  QCOMPARE(q->text("ANO"), QStringLiteral("1999"));
}

void TestCachedQuery::aModifyAfterARefreshStartsFromTheRowRead_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("password");  // what this program writes to PASSWOR
  QTest::addColumn<int>("yearAfter");     // ANO the other program writes after the read; 0: none
  QTest::addColumn<bool>("cancelFirst");  // cancelUpdates() between the read and the edit
  QTest::addColumn<QString>("stored");    // the row's ANO|PASSWOR afterwards
  for (const QString& engine : testEngines()) {
    const QByteArray e = engine.toUtf8();
    QTest::addRow("%s/a new value", e.data()) << engine << "nova" << 0 << false << "1999|nova";
    // The value the row was first fetched with: a change all the same, from
    // the value read again; a cancel goes back to the row as read.
    QTest::addRow("%s/back to the first fetch", e.data())
        << engine << "segredo" << 0 << false << "1999|segredo";
    QTest::addRow("%s/back to the first fetch after a cancel", e.data())
        << engine << "segredo" << 0 << true << "1999|segredo";
    QTest::addRow("%s/year written again after the read", e.data())
        << engine << "nova" << 1998 << false << "1998|nova";
  }
}

// Another program changes a row after the fetch; the row is read again and
// then modified: the modify starts from the row as read, so it writes the
// column this program changed and leaves the others as the other program
// has them.
void TestCachedQuery::aModifyAfterARefreshStartsFromTheRowRead() {
  QFETCH(QString, engine);
  QFETCH(QString, password);
  QFETCH(int, yearAfter);
  QFETCH(bool, cancelFirst);
  QFETCH(QString, stored);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.queryOverThreeRows();
  auto other = f.db.openAnother();
  other->execute("UPDATE PARAMUTIL SET ANO = '1999', PASSWOR = 'outra' WHERE APLICACAO = 'STOCKS'");

  QVERIFY(q->locate({"APLICACAO"}, {"STOCKS"}));
  QVERIFY(q->refreshCurrent());
  if (yearAfter != 0)
    other->execute("UPDATE PARAMUTIL SET ANO = :A WHERE APLICACAO = 'STOCKS'",
                   {{"A", QString::number(yearAfter)}});
  if (cancelFirst) q->cancelUpdates();
  q->edit();
  q->setField("PASSWOR", password);
  q->post();
  QCOMPARE(q->pendingChangeCount(), 1);
  q->applyUpdates();
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|1|FACTURACAO|2026|x",
                        "PC01|ANA|1|STOCKS|" + stored}));
}

void TestCachedQuery::appliesInTurnWaitForEachOther_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("lock");  // of the second apply; the first's is "PC01|CONTAB"
  QTest::addColumn<bool>("waits");
  for (const QString& engine : testEngines()) {
    const QByteArray e = engine.toUtf8();
    QTest::addRow("%s/same lock", e.data()) << engine << "PC01|CONTAB" << true;
    // SQLite has one write lock for the whole database.
    QTest::addRow("%s/another lock", e.data())
        << engine << "PC01|STOCKS" << (engine == QLatin1String("sqlite"));
  }
}

// Another program's apply in turn, started while the first one's
// transaction runs, waits for it (here until its lock wait runs out), and
// goes through once that transaction has ended.
void TestCachedQuery::appliesInTurnWaitForEachOther() {
  QFETCH(QString, engine);
  QFETCH(QString, lock);
  QFETCH(bool, waits);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  ConnectionParams params = f.db.params();
  params.lockTimeoutSeconds = 1;
  auto otherConnection = Connection::open(params);
  CachedQuery other(*otherConnection, central::kParamutilSelect, central::paramutil(),
                    central::paramutilUpdates());
  other.setParam("XCompStr", "PC01");
  other.open();
  appendHandover(other, "STOCKS", 1);
  auto q = f.query();
  appendHandover(*q, "CONTAB", 1);

  std::optional<DbError::Kind> failed;
  q->applyUpdatesInTurn("PC01|CONTAB", [&] {
    try {
      other.applyUpdatesInTurn(lock, {});
    } catch (const DbError& e) {
      failed = e.kind();
    }
    return true;
  });
  QCOMPARE(failed.has_value(), waits);
  if (waits) {
    QCOMPARE(*failed, DbError::Kind::Busy);
    QCOMPARE(other.pendingChangeCount(), 1);
    other.applyUpdatesInTurn(lock, {});
  }
  QVERIFY(!otherConnection->inTransaction());
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|1|FACTURACAO|2026|x",
                        "PC01|ANA|1|STOCKS|2026|segredo"}));
}

// Rows that read the same text hold it once; editing it in one row must
// leave the others, and what the database is told about them, as they were.
void TestCachedQuery::editOfARepeatedTextChangesItsRowOnly() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.queryOverThreeRows();
  QCOMPARE(q->rowCount(), 3);
  QVERIFY(q->locate({"APLICACAO"}, {"STOCKS"}));
  q->edit();
  q->setField("UTIL", "RUI");
  q->setField("ANO", "2030");
  q->post();
  QCOMPARE(q->text("UTIL"), QString("RUI"));
  for (const char* other : {"CONTAB", "FACTURACAO"}) {
    QVERIFY(q->locate({"APLICACAO"}, {other}));
    QCOMPARE(q->text("UTIL"), QString("ANA"));
    QCOMPARE(q->text("ANO"), QString("2026"));
  }
  QCOMPARE(q->pendingChangeCount(), 1);
  q->applyUpdates();
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|1|FACTURACAO|2026|x",
                        "PC01|RUI|1|STOCKS|2030|segredo"}));
}

void TestCachedQuery::failedApplyLeavesTableAndCacheIntact() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  Connection& c = f.db.connection();
  // A row another program wrote after we fetched: the second insert of the
  // cache collides with it on the row key.
  c.execute(
      "CREATE UNIQUE INDEX PARAMUTIL_CHAVE ON PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO)");
  auto q = f.query();
  c.execute(
      "INSERT INTO PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO) "
      "VALUES ('PC01', 'ANA', 2, 'STOCKS', '1999')");
  const QStringList before = f.stored();

  appendHandover(*q, "CONTAB", 1);
  appendHandover(*q, "STOCKS", 2);
  try {
    q->applyUpdates();
    QFAIL("an insert that breaks the unique key was applied");
  } catch (const DbError& e) {
    QVERIFY2(e.text().contains("unique", Qt::CaseInsensitive) ||
                 e.text().contains("duplicate", Qt::CaseInsensitive),
             qPrintable(e.text()));
  }
  QVERIFY(!c.inTransaction());
  QCOMPARE(f.stored(), before);  // the first insert was rolled back
  QCOMPARE(q->pendingChangeCount(), 2);
  QVERIFY(q->hasPendingChanges());
  QCOMPARE(q->rowCount(), 3);

  // Once the cause is gone the same cache applies.
  c.execute("DELETE FROM PARAMUTIL WHERE ANO = '1999'");
  q->applyUpdates();
  QVERIFY(!q->hasPendingChanges());
  QCOMPARE(f.stored(),
           (QStringList{"PC01|ANA|1|CONTAB|2026|segredo", "PC01|ANA|1|FACTURACAO|2026|x",
                        "PC01|ANA|2|STOCKS|2026|segredo"}));
}

void TestCachedQuery::changesToOneRowMakeOneChange_data() {
  QTest::addColumn<QString>("engine");
  // a: append, n: append without posting, e: edit, d: delete the current row
  QTest::addColumn<QString>("steps");
  QTest::addColumn<int>("changes");
  QTest::addColumn<QStringList>("stored");
  const QString original = "PC01|ANA|1|FACTURACAO|2026|x";
  const QString added = "PC01|ANA|3|REPORT|2026|segredo";
  for (const QString& engine : testEngines()) {
    const QByteArray e = engine.toLatin1();
    QTest::addRow("%s/edit twice", e.data())
        << engine << "ee" << 1 << QStringList{"PC01|ANA|1|FACTURACAO|2026|ee"};
    QTest::addRow("%s/edit then delete", e.data()) << engine << "ed" << 1 << QStringList{};
    QTest::addRow("%s/append then edit", e.data())
        << engine << "ae" << 1 << QStringList{original, "PC01|ANA|3|REPORT|2026|e"};
    QTest::addRow("%s/append then delete", e.data())
        << engine << "ad" << 0 << QStringList{original};
    QTest::addRow("%s/delete while appending", e.data())
        << engine << "nd" << 0 << QStringList{original};
    QTest::addRow("%s/append unposted, applied", e.data())
        << engine << "n" << 0 << QStringList{original, "PC01|||NOVA||"};
    QTest::addRow("%s/append only", e.data()) << engine << "a" << 1 << QStringList{original, added};
    QTest::addRow("%s/edit to the same values", e.data())
        << engine << "=" << 0 << QStringList{original};
  }
}

void TestCachedQuery::changesToOneRowMakeOneChange() {
  QFETCH(QString, engine);
  QFETCH(QString, steps);
  QFETCH(int, changes);
  QFETCH(QStringList, stored);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  QString password;
  for (QChar step : steps) {
    if (step == 'a') {
      appendHandover(*q, "REPORT", 3);
    } else if (step == 'n') {
      q->append();
      q->setField("COMP_NAME", "PC01");
      q->setField("APLICACAO", "NOVA");
    } else if (step == 'e') {
      q->edit();
      password += 'e';
      q->setField("PASSWOR", password);
      q->post();
    } else if (step == '=') {
      q->edit();
      q->setField("PASSWOR", "x");
      q->post();
    } else if (step == 'd') {
      q->deleteCurrent();
    }
  }
  QCOMPARE(q->pendingChangeCount(), changes);
  q->applyUpdates();
  QCOMPARE(f.stored(), stored);
}

void TestCachedQuery::cancelRestoresTheRows() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  q->edit();
  q->setField("ANO", "1990");
  q->cancel();
  QCOMPARE(q->text("ANO"), QString("2026"));
  QVERIFY(!q->hasPendingChanges());

  q->append();
  QCOMPARE(q->rowCount(), 2);
  QCOMPARE(q->currentRow(), 1);
  QVERIFY(q->value("APLICACAO").isNull());
  q->cancel();
  QCOMPARE(q->rowCount(), 1);
  QCOMPARE(q->currentRow(), 0);

  appendHandover(*q, "CONTAB", 1);
  q->first();
  q->edit();
  q->setField("ANO", "1991");
  q->post();
  QSignalSpy reset(q.get(), &Query::rowsReset);
  q->cancelUpdates();
  QCOMPARE(reset.size(), 1);
  QVERIFY(!q->hasPendingChanges());
  QCOMPARE(q->rowCount(), 1);
  QCOMPARE(q->text("ANO"), QString("2026"));
  q->applyUpdates();  // nothing left to write
  QCOMPARE(f.stored(), QStringList{"PC01|ANA|1|FACTURACAO|2026|x"});
}

// A row's values are kept packed; an edit that makes a NULL a date-time, a
// text empty or longer and beyond Latin-1 must read back, cancel, write and
// compare as the values themselves.
void TestCachedQuery::editsChangeAValueToAnotherKind() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  auto q = f.query();
  const QString application = QStringLiteral("FACTURAÇÃO – ÉPOCA €");
  q->edit();
  q->setField("DATA", kWhen);
  q->setField("PASSWOR", QStringLiteral(""));
  q->setField("APLICACAO", application);
  QCOMPARE(q->dateTime("DATA"), kWhen);
  QVERIFY(!q->value("PASSWOR").isNull());
  QCOMPARE(q->text("PASSWOR"), QString(""));
  QCOMPARE(q->text("APLICACAO"), application);
  QCOMPARE(q->text("UTIL"), QString("ANA"));  // the fields around them stay
  QCOMPARE(q->integer("EMPNRO"), 1);
  q->post();
  QCOMPARE(q->pendingChangeCount(), 1);

  // A cancelled edit leaves the row as last posted.
  q->edit();
  q->setField("DATA", QVariant());
  q->cancel();
  QCOMPARE(q->dateTime("DATA"), kWhen);
  q->applyUpdates();
  QCOMPARE(f.stored(), QStringList{"PC01|ANA|1|" + application + "|2026|"});
  // Written, the row's values are its fetched ones: the same value again is
  // no change.
  q->edit();
  q->setField("PASSWOR", QStringLiteral(""));
  q->post();
  QVERIFY(!q->hasPendingChanges());
  QVERIFY(q->refreshCurrent());
  QCOMPARE(q->dateTime("DATA"), kWhen);
  QCOMPARE(q->text("APLICACAO"), application);

  q->edit();
  q->setField("DATA", QVariant());
  q->post();
  q->applyUpdates();
  QVERIFY(q->refreshCurrent());
  QVERIFY(q->value("DATA").isNull());
}

void TestCachedQuery::bindsOnlyTheParametersAStatementNames() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  HandoverFixture f(engine);
  UpdateSql narrow{"insert into PARAMUTIL (COMP_NAME, APLICACAO) values (:COMP_NAME, :APLICACAO)",
                   "update PARAMUTIL set ANO = :ANO where APLICACAO = :OLD_APLICACAO",
                   "delete from PARAMUTIL where COMP_NAME = :OLD_COMP_NAME and UTIL = :OLD_UTIL"};
  CachedQuery q(f.db.connection(), "SELECT * FROM PARAMUTIL", central::paramutil(), narrow);
  q.open();
  q.edit();
  q.setField("ANO", "2030");
  q.setField("APLICACAO", "OUTRA");
  appendHandover(q, "CONTAB", 1);
  q.applyUpdates();
  QCOMPARE(f.stored(), (QStringList{"PC01|||CONTAB||", "PC01|ANA|1|FACTURACAO|2030|x"}));

  // A parameter that names no column is refused, and nothing is lost.
  UpdateSql wrong{"insert into PARAMUTIL (COMP_NAME) values (:NAO_HA)", {}, {}};
  CachedQuery bad(f.db.connection(), "SELECT * FROM PARAMUTIL", central::paramutil(), wrong);
  bad.open();
  appendHandover(bad, "SALARIOS", 1);
  try {
    bad.applyUpdates();
    QFAIL("a parameter without a column was bound");
  } catch (const DbError& e) {
    QVERIFY2(e.text().contains("NAO_HA"), qPrintable(e.text()));
  }
  QCOMPARE(bad.pendingChangeCount(), 1);
  QVERIFY(!f.db.connection().inTransaction());
}

void TestCachedQuery::writesEveryValueAsTheDriverBindsIt() {
  // What an apply stores, kind by kind, against the same value bound by name
  // to a QSqlQuery; a column without a type keeps what was bound as it was.
  TestDatabase db("sqlite");
  Connection& c = db.connection();
  c.execute("CREATE TABLE VALORES (K integer UNIQUE, V)");
  const TableDef table{"VALORES", {{"K", ColumnType::Integer}, {"V", ColumnType::Text}}};
  const UpdateSql sql{"insert into VALORES (K, V) values (:K, :V)", {}, {}};
  const QDate day(2026, 12, 18);
  const QVariantList values{QVariant(),
                            42,
                            true,
                            7u,
                            qlonglong(1) << 40,
                            2.5,
                            QString("ção"),
                            QString(""),
                            QString(),
                            QDateTime(day, QTime(10, 0, 5, 123)),
                            QDateTime(QDate(987, 1, 2), QTime(3, 4)),
                            QDateTime(day, QTime(10, 0), Qt::UTC),
                            QDateTime(day, QTime(10, 0), Qt::OffsetFromUTC, 3600),
                            QDateTime(),
                            day,
                            QTime(9, 8, 7),
                            QByteArray("\x00\x01", 2),
                            qulonglong(5)};
  CachedQuery q(c, "SELECT K, V FROM VALORES", table, sql);
  q.open();
  QSqlQuery plain(c.database());
  QVERIFY(plain.prepare(sql.insertSql));
  for (int i = 0; i < values.size(); ++i) {
    q.append();
    q.setField("K", i);
    q.setField("V", values.at(i));
    q.post();
    plain.bindValue(":K", 1000 + i);
    plain.bindValue(":V", Statement::bindable(values.at(i)));
    QVERIFY2(plain.exec(), qPrintable(plain.lastError().text()));
  }
  q.applyUpdates();
  Query stored(c,
               "SELECT a.K, typeof(a.V) || ' ' || quote(a.V) AS A, "
               "typeof(b.V) || ' ' || quote(b.V) AS B FROM VALORES a "
               "JOIN VALORES b ON b.K = a.K + 1000 ORDER BY a.K",
               nullptr);
  stored.open();
  QCOMPARE(stored.rowCount(), values.size());
  for (int i = 0; i < values.size(); ++i) {
    stored.setCurrentRow(i);
    QCOMPARE(stored.text("A"), stored.text("B"));
  }

  // A run that fails says so in the driver's words.
  q.append();
  q.setField("K", 0);
  q.post();
  plain.bindValue(":K", 1000);
  plain.bindValue(":V", 1);
  QVERIFY(!plain.exec());
  try {
    q.applyUpdates();
    QFAIL("a second row of key 0 was written");
  } catch (const DbError& e) {
    QCOMPARE(e.text(), DbError::fromSql(DbError::Kind::Statement, plain.lastError(),
                                        {c.database().driverName(), {}, {}})
                           .text());
  }
}

void TestCachedQuery::editingErrors() {
  HandoverFixture f("sqlite");
  auto q = f.query("SEM-LINHAS");
  QCOMPARE(q->rowCount(), 0);
  QVERIFY_THROWS_EXCEPTION(DbError, q->edit());
  QVERIFY_THROWS_EXCEPTION(DbError, q->deleteCurrent());
  QVERIFY_THROWS_EXCEPTION(DbError, q->setField("ANO", "2026"));
  q->append();
  QVERIFY(q->isEditing());
  QVERIFY_THROWS_EXCEPTION(DbError, q->setField("NAO_HA", "x"));
  q->cancel();
  QVERIFY(!q->hasPendingChanges());
  CachedQuery closed(f.db.connection(), central::kParamutilSelect, central::paramutil(),
                     central::paramutilUpdates());
  QVERIFY_THROWS_EXCEPTION(DbError, closed.append());
}

QS_TEST_GUILESS_MAIN(TestCachedQuery)
#include "tst_CachedQuery.moc"
