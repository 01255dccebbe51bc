#include <QTest>

#include "CentralSchema.h"
#include "PgSkip.h"
#include "StartupStation.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

namespace {
const QByteArray kWrongPassword = "wrong-Secret-4711";
}

// Start-up when the central server refuses the credential library's login.
// A program of its own: the credential library reads its strings once per run.
class StartupLoginRefusedTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("QUILLETSOFT_DB_USER", qgetenv("QS_TEST_PG_USER"));
    qputenv("QUILLETSOFT_DB_PASSWORD", kWrongPassword);
  }

  void refusedLoginStopsStartup() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db(QStringLiteral("postgresql"));
    CentralSchema::create(db.connection(), 0, false);

    StartupStation station(db.root(), Variant::workstation());
    station.writeStationFiles("PC01\r\n", "P\r\n");
    station.writeEngine(QStringLiteral("postgresql"));
    station.writeCentralAlias({"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                               "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"});

    try {
      station.startup.run();
      QFAIL("start-up went on with a refused login");
    } catch (const DbError& e) {
      QCOMPARE(e.category(), DbError::Category::Connection);
      QVERIFY(!e.text().isEmpty());
      // The error is shown to the user: it must not carry the password.
      QVERIFY2(!e.text().contains(QString::fromLatin1(kWrongPassword)), qPrintable(e.text()));
    } catch (const std::exception& e) {
      QFAIL(e.what());
    }
    QCOMPARE(station.startup.connection(), nullptr);
    QCOMPARE(station.ui.upgradeRuns, 0);
    QCOMPARE(station.ui.caption, QStringLiteral("Posto de Trabalho"));

    // Nothing was written: no version table, the MTBD... columns as they were.
    for (const QString& t : db.connection().database().tables())
      QVERIFY(t.compare("ACTUAL_VERSAO", Qt::CaseInsensitive) != 0);
    Query q(db.connection(),
            "SELECT COUNT(*) AS N FROM information_schema.columns WHERE table_name = 'empresas' "
            "AND column_name LIKE 'mtbd%' AND character_maximum_length = 20");
    q.open();
    QCOMPARE(q.integer("N"), 5);
  }
};

QTEST_GUILESS_MAIN(StartupLoginRefusedTest)
#include "tst_StartupLoginRefused.moc"
