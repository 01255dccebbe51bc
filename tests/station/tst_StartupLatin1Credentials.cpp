#include <QTest>

#include "CentralSchema.h"
#include "PgSkip.h"
#include "StartupStation.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

// Start-up with credentials in Latin-1, as a station set up on an 8-bit
// system gives them: they are decoded as the station files are, so that the
// server gets the password that was meant. A program of its own: the
// credential library reads its strings once per run.
class StartupLatin1CredentialsTest : public QObject {
  Q_OBJECT

 private slots:
  void latin1PasswordReachesTheServer() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    const QString role = QStringLiteral("qs_latin1_%1").arg(QCoreApplication::applicationPid());
    auto admin = Connection::open(TestDatabase::postgresParams(QStringLiteral("postgres")));
    // A member of the test role, so that it may alter what that role owns.
    admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'acção-çã' IN ROLE %2")
                       .arg(role, qEnvironmentVariable("QS_TEST_PG_USER")));
    qputenv("QUILLETSOFT_DB_USER", role.toLatin1());
    qputenv("QUILLETSOFT_DB_PASSWORD", QByteArray("ac\xe7\xe3o-\xe7\xe3"));

    QString error;
    QString user;
    {
      TestDatabase db(QStringLiteral("postgresql"));
      CentralSchema::create(db.connection(), 9, true);
      StartupStation station(db.root(), Variant::workstation());
      station.writeStationFiles("PC01\r\n", "P\r\n");
      station.writeEngine(QStringLiteral("postgresql"));
      station.writeCentralAlias({"DATABASE NAME=" + db.params().databaseName,
                                 "TDS PACKET SIZE=8192", "SERVER NAME=" + db.params().serverName,
                                 "USER NAME=QVX_ADM"});
      error = station.run();
      if (station.startup.connection()) {
        Query who(*station.startup.connection(), QStringLiteral("SELECT current_user AS WHO"));
        who.open();
        user = who.text(QStringLiteral("WHO"));
      }
    }
    admin->execute(QStringLiteral("DROP ROLE %1").arg(role));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(user, role);
  }
};

QTEST_GUILESS_MAIN(StartupLatin1CredentialsTest)
#include "tst_StartupLatin1Credentials.moc"
