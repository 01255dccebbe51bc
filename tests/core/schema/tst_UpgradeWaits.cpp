// The schema upgrade when another connection holds what it needs: the
// version row, while another station upgrades the same database, or a table
// another program reads. Each lock wait is bounded; the upgrade waits for
// another station's and says so, and nothing of a step is left half done.
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include "AreaLines.h"
#include "CentralDbFixture.h"
#include "FixedClock.h"
#include "SchemaTestSupport.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

using namespace qs;
using namespace qs::test;

namespace {

const QString kVersionRow = QStringLiteral("EMPRESA=9999 AND PROGRAMA='MENUGER'");

QString rowVersion(Connection& c) {
  return scalar(c, "SELECT VERSAO FROM ACTUAL_VERSAO WHERE " + kVersionRow).toString();
}

// The upgrader's own connection, whose lock waits end after a second.
std::unique_ptr<Connection> impatient(const TestDatabase& db) {
  ConnectionParams params = db.params();
  params.lockTimeoutSeconds = 1;
  return Connection::open(params);
}

// Another connection in a transaction of its own. On PostgreSQL the server
// ends it after `seconds` idle, so that an upgrade that waits for it without
// a bound shows as slow instead of hanging.
std::unique_ptr<Connection> holder(const TestDatabase& db, const QString& engine, int seconds) {
  auto other = db.openAnother();
  if (engine == QLatin1String("postgresql"))
    other->execute(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(seconds));
  other->begin();
  return other;
}

// Another station's upgrade in the middle of a step: it holds the version row.
std::unique_ptr<Connection> otherUpgrade(const TestDatabase& db, const QString& engine,
                                         int seconds) {
  auto other = holder(db, engine, seconds);
  other->execute("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO WHERE " + kVersionRow);
  return other;
}

}  // namespace

class TestUpgradeWaits : public QObject {
  Q_OBJECT

 private slots:
  void waitsForAnotherStationsUpgrade_data() { addEngines(); }
  void waitsForAnotherStationsUpgrade();
  void givesUpOnAnUpgradeThatDoesNotEnd_data() { addEngines(); }
  void givesUpOnAnUpgradeThatDoesNotEnd();
  void busyTableIsNamedAndTheStepUndone();

 private:
  static void addEngines() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }
};

void TestUpgradeWaits::waitsForAnotherStationsUpgrade() {
  QFETCH(QString, engine);
  QS_CENTRAL_DB(fixture, engine, 0, true);
  auto mine = impatient(*fixture);
  auto other = otherUpgrade(*fixture, engine, 8);
  SchemaModule schema;
  schema.setConnection(mine.get());
  // The other station finishes its step while this one waits.
  QStringList waits;
  connect(&schema, &SchemaModule::waitingForAnotherUpgrade, this, [&](const QString& version) {
    waits << version;
    if (other->inTransaction()) other->commit();
  });
  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  AreaLines log(QStringLiteral("qs.schema"));
  try {
    QCOMPARE(upgrade.run(QStringLiteral("01.000"), QStringLiteral("SRV")),
             SchemaUpgrade::Result::Completed);
  } catch (const DbError& e) {
    QFAIL(qPrintable("the upgrade did not wait: " + e.text()));
  }
  QCOMPARE(waits, QStringList{QStringLiteral("01.001")});
  // The wait, a lock timeout of a second, and the step's own time, apart.
  const QStringList step = log.lines.filter(QStringLiteral("versão 01.001 "));
  static const QRegularExpression waited(QStringLiteral(
      "^passo para a versão 01.001 à espera de outro posto, espera 1 de (\\d+) ms$"));
  static const QRegularExpression done(
      QStringLiteral("^passo para a versão 01.001 feito em (\\d+) ms, depois de (\\d+) ms à espera "
                     "de outro posto$"));
  QCOMPARE(step.size(), 3);
  const QRegularExpressionMatch wait = waited.match(step.value(1));
  const QRegularExpressionMatch end = done.match(step.value(2));
  QVERIFY2(wait.hasMatch() && end.hasMatch(), qPrintable(step.join('\n')));
  QCOMPARE(end.captured(2), wait.captured(1));
  QVERIFY2(wait.captured(1).toInt() >= 900, qPrintable(step.value(1)));
  QVERIFY2(end.captured(1).toInt() < wait.captured(1).toInt(), qPrintable(step.value(2)));
  QCOMPARE(schema.ranSets().size(), 15);
  QCOMPARE(rowVersion(fixture->connection()), QStringLiteral("01.009"));
}

void TestUpgradeWaits::givesUpOnAnUpgradeThatDoesNotEnd() {
  QFETCH(QString, engine);
  QS_CENTRAL_DB(fixture, engine, 0, true);
  auto mine = impatient(*fixture);
  auto other = otherUpgrade(*fixture, engine, 20);
  SchemaModule schema;
  schema.setConnection(mine.get());
  schema.setUpgradeWaits(2);
  int waits = 0;
  connect(&schema, &SchemaModule::waitingForAnotherUpgrade, this, [&] { ++waits; });
  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  QElapsedTimer timer;
  timer.start();
  try {
    upgrade.run(QStringLiteral("01.000"), QStringLiteral("SRV"));
    QFAIL("the upgrade went on while another station held the version row");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Busy);
    QVERIFY2(e.text().startsWith(QStringLiteral(
                 "Outro posto está a actualizar a base de dados central e não terminou em 2 s; o "
                 "passo para a versão 01.001 ficou por fazer.")),
             qPrintable(e.text()));
  }
  QVERIFY2(timer.elapsed() >= 1800 && timer.elapsed() < 8000,
           qPrintable(QString::number(timer.elapsed()) + " ms"));
  QCOMPARE(waits, 1);
  QVERIFY(schema.ranSets().isEmpty());
  QVERIFY(!mine->inTransaction());
  other->rollback();
  QCOMPARE(rowVersion(fixture->connection()), QStringLiteral("01.000"));
}

// A report that keeps UTILEMPR open while the first step adds its columns.
// (SQLite's readers never hold back a writer.)
void TestUpgradeWaits::busyTableIsNamedAndTheStepUndone() {
  QS_CENTRAL_DB(fixture, QStringLiteral("postgresql"), 0, true);
  auto mine = impatient(*fixture);
  auto reader = holder(*fixture, QStringLiteral("postgresql"), 12);
  scalar(*reader, QStringLiteral("SELECT COUNT(*) FROM UTILEMPR"));
  SchemaModule schema;
  schema.setConnection(mine.get());
  FixedClock clock;
  SchemaUpgrade upgrade(schema, clock);
  try {
    upgrade.run(QStringLiteral("01.000"), QStringLiteral("SRV"));
    QFAIL("the upgrade altered a table another program holds");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Busy);
    QVERIFY2(e.text().startsWith(QStringLiteral(
                 "A tabela UTILEMPR está a ser usada por outro programa e não pôde ser alterada "
                 "em 1 s; nada do passo para a versão 01.001 foi feito.")),
             qPrintable(e.text()));
    // Said once: the engine's own words follow, not the layer's explanation again.
    QVERIFY2(e.text().endsWith(QStringLiteral("\n\n") + e.engineText()) &&
                 !e.engineText().contains(QStringLiteral("está a ser usada")),
             qPrintable(e.text()));
  }
  reader->rollback();
  QCOMPARE(rowVersion(fixture->connection()), QStringLiteral("01.000"));
  QVERIFY(!columnsOf(fixture->connection(), QStringLiteral("UTILEMPR"))
               .contains(QStringLiteral("LEFTGESTVENDAS")));
}

QS_TEST_GUILESS_MAIN(TestUpgradeWaits)
#include "tst_UpgradeWaits.moc"
