#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "CentralSchema.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "StartupStation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "station/CentralCredentials.h"

using namespace qs;

namespace {

// A station whose central alias points at the PostgreSQL test database.
void pointAtPostgres(StartupStation& station, const TestDatabase& db) {
  station.writeStationFiles("PC01\r\n", "P\r\n");
  station.writeEngine(QStringLiteral("postgresql"));
  station.writeCentralAlias({"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                             "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"});
}

}  // namespace

// Start-up with the central login its credentials give: refused, missing, or
// in Latin-1.
class StartupCredentialsTest : public QObject {
  Q_OBJECT

 private slots:
  void refusedLoginStopsStartup() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db(QStringLiteral("postgresql"));
    CentralSchema::create(db.connection(), 0, false);
    StartupStation station(db.root(), Variant::workstation());
    pointAtPostgres(station, db);
    FixedCredentials wrong;
    wrong.user = qgetenv("QS_TEST_PG_USER");
    wrong.pass = "wrong-Secret-4711";
    wrong.from = QStringLiteral("o utilizador e a palavra-passe do ficheiro de credenciais /x/c");
    station.startup.setCredentials(wrong);

    try {
      station.startup.run();
      QFAIL("start-up went on with a refused login");
    } catch (const DbError& e) {
      QCOMPARE(e.kind(), DbError::Kind::Connection);
      QCOMPARE(e.openFailure(), DbError::OpenFailure::LoginRefused);
      // Where the login came from, before the server's own words.
      QVERIFY2(e.text().startsWith(QStringLiteral(
                   "O servidor da base de dados central recusou a entrada com o utilizador e a "
                   "palavra-passe do ficheiro de credenciais /x/c. Corrija-os aí")),
               qPrintable(e.text()));
      QVERIFY2(e.text().contains(QLatin1String("\n\n")) &&
                   e.text().section(QLatin1String("\n\n"), 1).contains("password"),
               qPrintable(e.text()));
      // The error is shown to the user: it must not carry the password.
      QVERIFY2(!e.text().contains(QString::fromLatin1(wrong.pass)), qPrintable(e.text()));
    } catch (const std::exception& e) {
      QFAIL(e.what());
    }
    QCOMPARE(station.found().connection.get(), nullptr);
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

  // A login the server refuses, short or common as it may be, is masked
  // where the server quotes it, and nowhere else: the error still names the
  // computer DEMO-PC whose login is DEMO.
  void refusedLoginIsNotShown_data() {
    QTest::addColumn<QString>("user");
    QTest::addRow("one letter") << "a";
    QTest::addRow("the start of the computer's name") << "DEMO";
    QTest::addRow("distinctive") << "qs_central_zq9x";
  }
  void refusedLoginIsNotShown() {
    QFETCH(QString, user);
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db(QStringLiteral("postgresql"));
    CentralSchema::create(db.connection(), 9, true);
    StartupStation station(db.root(), Variant::workstation());
    pointAtPostgres(station, db);
    station.writeStationFiles("DEMO-PC\r\n", "P\r\n");
    FixedCredentials wrong;
    wrong.user = user.toUtf8();
    wrong.pass = "wrong-Secret-4711";
    station.startup.setCredentials(wrong);
    const QString error = station.run();
    QVERIFY2(error.contains(QStringLiteral("for user \"***\"")), qPrintable(error));
    QVERIFY2(!error.contains('"' + user + '"'), qPrintable(error));
  }

  // The session names the program and the computer to the server.
  void sessionNamesTheStation() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db(QStringLiteral("postgresql"));
    CentralSchema::create(db.connection(), 9, true);
    StartupStation station(db.root(), Variant::server());
    pointAtPostgres(station, db);
    FixedCredentials right;
    right.user = qgetenv("QS_TEST_PG_USER");
    right.pass = qgetenv("QS_TEST_PG_PASSWORD");
    station.startup.setCredentials(right);
    QCOMPARE(station.run(), QString());
    QVERIFY(station.found().connection.get());
    Query q(*station.found().connection,
            QStringLiteral("SELECT application_name AS N FROM pg_stat_activity "
                           "WHERE pid = pg_backend_pid()"));
    q.open();
    QCOMPARE(q.text(QStringLiteral("N")), QStringLiteral("QuilletSoftMenu_Srv PC01"));
  }

  void missingCredentialsAreExplained() {
    // A server that refuses at once: a port on which nothing listens.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StartupStation station(dir.path(), Variant::workstation());
    station.writeStationFiles("PC01\r\n", "P\r\n");
    station.writeEngine(QStringLiteral("sqlserver"));
    station.writeCentralAlias({"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192",
                               QStringLiteral("SERVER NAME=127.0.0.1,%1").arg(port),
                               "USER NAME=QVX_ADM"});
    FixedCredentials none;
    none.why = QStringLiteral("o ficheiro /home/x/credentials pode ser lido por outros");
    station.startup.setCredentials(none);
    try {
      station.startup.run();
      QFAIL("start-up went on without credentials");
    } catch (const DbError& e) {
      QCOMPARE(e.kind(), DbError::Kind::Connection);
      const QString text = e.text();
      QVERIFY2(text.startsWith(QStringLiteral("Não há utilizador nem palavra-passe para a base de "
                                              "dados central: ") +
                               none.why + ".\n\n"),
               qPrintable(text));
      // The server's own words follow.
      QVERIFY2(text.size() > text.indexOf("\n\n") + 2, qPrintable(text));
    }
    QCOMPARE(station.found().connection.get(), nullptr);
  }

  // A server that is down: said in Portuguese, naming the server, before
  // the engine's own words; the login is not what is blamed.
  void aServerThatIsDownIsSaidToBe_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("separator");  // between host and port in SERVER NAME
    QTest::addRow("postgresql") << "postgresql"
                                << ":";
    QTest::addRow("sqlserver") << "sqlserver"
                               << ",";
  }

  void aServerThatIsDownIsSaidToBe() {
    QFETCH(QString, engine);
    QFETCH(QString, separator);
    if (engine == QLatin1String("postgresql"))
      QS_SKIP_ON_WINDOWS("the Windows Qt made here has no PostgreSQL driver");
    QTcpServer server;  // a port on which nothing listens
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString serverName =
        QStringLiteral("127.0.0.1") + separator + QString::number(server.serverPort());
    server.close();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StartupStation station(dir.path(), Variant::workstation());
    station.writeStationFiles("PC01\r\n", "P\r\n");
    station.writeEngine(engine);
    station.writeCentralAlias({"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192",
                               "SERVER NAME=" + serverName, "USER NAME=QVX_ADM"});
    FixedCredentials some;
    some.user = "menu";
    some.pass = "Segredo-4711";
    some.from = QStringLiteral("o utilizador e a palavra-passe das variáveis A e B");
    station.startup.setCredentials(some);
    const QString error = station.run();
    const QString said = QStringLiteral(
                             "A base de dados central não responde: o servidor \"%1\" (%2) está "
                             "desligado, não se chega a ele pela rede ou não é o que o alias "
                             "QVXGERAL indica. Verifique o servidor e a rede e volte a abrir o "
                             "menu.\n\n")
                             .arg(serverName, engine);
    QVERIFY2(error.startsWith(said), qPrintable(error));
    QVERIFY2(error.size() > said.size(), "without the engine's own words");
    QVERIFY(!error.contains(QLatin1String("Segredo")));
    QCOMPARE(station.found().connection.get(), nullptr);
  }

  void latin1PasswordReachesTheServer() {
    // A station set up on an 8-bit system gives its credentials in Latin-1:
    // they are decoded as the station files are, so the server gets the
    // password that was meant.
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    const QString role = QStringLiteral("qs_latin1_%1").arg(QCoreApplication::applicationPid());
    auto admin = Connection::open(TestDatabase::postgresParams(QStringLiteral("postgres")));
    // A member of the test role, so that it may alter what that role owns.
    admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'acção-çã' IN ROLE %2")
                       .arg(role, qEnvironmentVariable("QS_TEST_PG_USER")));
    FixedCredentials latin1;
    latin1.user = role.toLatin1();
    latin1.pass = QByteArray("ac\xe7\xe3o-\xe7\xe3");

    QString error;
    QString user;
    {
      TestDatabase db(QStringLiteral("postgresql"));
      CentralSchema::create(db.connection(), 9, true);
      StartupStation station(db.root(), Variant::workstation());
      pointAtPostgres(station, db);
      station.startup.setCredentials(latin1);
      error = station.run();
      if (station.found().connection.get()) {
        Query who(*station.found().connection, QStringLiteral("SELECT current_user AS WHO"));
        who.open();
        user = who.text(QStringLiteral("WHO"));
      }
    }
    admin->execute(QStringLiteral("DROP ROLE %1").arg(role));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(user, role);
  }
};

QS_TEST_GUILESS_MAIN(StartupCredentialsTest)
#include "tst_StartupCredentials.moc"
