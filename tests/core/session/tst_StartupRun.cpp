#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "AreaLines.h"
#include "CentralSchema.h"
#include "PgSkip.h"
#include "StartupStation.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

namespace {

// Marks a version row that does not exist: start-up must make the table.
const QString kNoTable = QStringLiteral("<no table>");

int versionRows(Connection& connection) {
  Query q(connection,
          "SELECT COUNT(*) AS N FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
  q.open();
  return q.integer("N");
}

bool hasTable(Connection& connection, const QString& table) {
  for (const QString& t : connection.database().tables())
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The declared widths of EMPRESAS's MTBD... columns, by column name.
QMap<QString, int> mtbdWidths(Connection& connection) {
  Query q(connection,
          "SELECT column_name AS NAME, character_maximum_length AS WIDTH "
          "FROM information_schema.columns "
          "WHERE table_name = 'empresas' AND column_name LIKE 'mtbd%'");
  q.open();
  QMap<QString, int> widths;
  for (int row = 0; row < q.rowCount(); ++row)
    widths.insert(q.value(row, "NAME").toString().toUpper(), q.value(row, "WIDTH").toInt());
  return widths;
}

const QStringList kMtbd{"MTBDCONTAB", "MTBDESPECIF01", "MTBDESPECIF02", "MTBDFACTURA",
                        "MTBDSALARIOS"};

QMap<QString, int> allWidths(int width) {
  QMap<QString, int> widths;
  for (const QString& c : kMtbd) widths.insert(c, width);
  return widths;
}

// The station of a test database: sqlite through the central alias that
// start-up writes for the server in the type file; postgresql through an
// alias written beforehand (its database has a name of its own), with a type
// line of the letter alone so that start-up leaves that alias as it is.
void prepare(StartupStation& station, TestDatabase& db, const QString& engine) {
  if (engine == QLatin1String("sqlite")) {
    station.writeStationFiles("PC01\r\n", "P" + db.params().serverName.toUtf8() + "\r\n");
    return;
  }
  station.writeStationFiles("PC01\r\n", "P\r\n");
  station.writeEngine(engine);
  station.writeCentralAlias({"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                             "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"});
}

int count(Connection& connection, const QString& sql) {
  Query q(connection, sql);
  q.open();
  return q.integer(q.columnNames().value(0));
}

// Another program's connection that has read EMPRESAS in a transaction it
// keeps open, as a report does. The server ends that session after
// `seconds` idle, so that a start that waits for it shows as slow instead of
// hanging for good.
// The names of EMPRESAS's indexes, in lower case, sorted.
QStringList empresasIndexes(Connection& connection) {
  Query q(connection, connection.dialect().name() == QLatin1String("sqlite")
                          ? "SELECT name AS N FROM sqlite_master "
                            "WHERE type = 'index' AND tbl_name = 'EMPRESAS'"
                          : "SELECT indexname AS N FROM pg_indexes WHERE tablename = 'empresas'");
  q.open();
  QStringList names;
  for (int row = 0; row < q.rowCount(); ++row) names << q.value(row, "N").toString().toLower();
  names.sort();
  return names;
}

std::unique_ptr<Connection> readerOfEmpresas(const TestDatabase& db, int seconds) {
  auto reader = db.openAnother();
  reader->execute(QStringLiteral("SET idle_in_transaction_session_timeout = '%1s'").arg(seconds));
  reader->begin();
  count(*reader, QStringLiteral("SELECT COUNT(*) FROM EMPRESAS"));
  return reader;
}

}  // namespace

// The whole start-up on a real central database, and how it fails when the
// central database cannot be reached.
class StartupRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The credential library reads these once, at its first call; start-up
    // logs in with whatever it returns.
    qputenv("QUILLETSOFT_DB_USER", qgetenv("QS_TEST_PG_USER"));
    qputenv("QUILLETSOFT_DB_PASSWORD", qgetenv("QS_TEST_PG_PASSWORD"));
  }

  void runsOnCentralDatabase_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("before");  // VERSAO of the version row, or kNoTable
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("upgrade");

    for (const QString engine : {"sqlite", "postgresql"}) {
      const auto row = [&](const char* name) -> QTestData& {
        return QTest::addRow("%s: %s", qPrintable(engine), name) << engine;
      };
      row("no version table") << kNoTable << "01.000" << true;
      row("01.000") << "01.000"
                    << "01.000" << true;
      row("01.008, one below") << "01.008"
                               << "01.008" << true;
      row("empty version") << ""
                           << "" << true;
      row("NULL version") << QString() << "" << true;
      row("01.009, equal") << "01.009"
                           << "01.009" << false;
      row("01.010, later minor") << "01.010"
                                 << "01.010" << false;
      row("02.000, later major") << "02.000"
                                 << "02.000" << false;
    }
  }

  void runsOnCentralDatabase() {
    QFETCH(QString, engine);
    QFETCH(QString, before);
    QFETCH(QString, stored);
    QFETCH(bool, upgrade);
    QS_REQUIRE_ENGINE(engine);

    TestDatabase db(engine, "SRV01");
    CentralSchema::create(db.connection(), 0, before != kNoTable);
    if (before != kNoTable)
      db.connection().execute(
          "UPDATE ACTUAL_VERSAO SET VERSAO = :V WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'",
          {{"V", before.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(before)}});
    const bool postgres = engine == QLatin1String("postgresql");
    if (postgres) QCOMPARE(mtbdWidths(db.connection()), allWidths(20));

    StartupStation station(db.root(), Variant::workstation());
    prepare(station, db, engine);

    const QString error = station.run();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(station.wentOn);

    QVERIFY(station.found().connection.get() != nullptr);
    QCOMPARE(station.schema.connection(), station.found().connection.get());
    QCOMPARE(station.found().settings.engine, engine);
    QCOMPARE(station.found().identity.computerName, QStringLiteral("PC01"));
    QCOMPARE(station.ui.caption, QStringLiteral("Posto de Trabalho"));
    QCOMPARE(station.prompter.events, QStringList());
    QCOMPARE(station.found().storedVersion, stored);
    QCOMPARE(station.ui.upgradeRuns, upgrade ? 1 : 0);
    // The upgrade is given what start-up found.
    QCOMPARE(station.ui.upgradeFrom, upgrade ? stored : QString());
    QCOMPARE(station.ui.upgradeServer, upgrade ? station.found().identity.serverName : QString());
    QCOMPARE(station.ui.ending, QString());
    // TESTACTUAL_VERSAO leaves exactly one version row.
    QCOMPARE(versionRows(db.connection()), 1);
    if (postgres) {
      QCOMPARE(mtbdWidths(db.connection()), allWidths(40));
      Query who(*station.found().connection, "SELECT current_user AS WHO");
      who.open();
      QCOMPARE(who.text("WHO"), qEnvironmentVariable("QS_TEST_PG_USER"));
    }
  }

  // A second start on the same database changes nothing more: the columns are
  // already wide and the version row is there.
  void secondStartFindsEverythingInPlace_data() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }
  void secondStartFindsEverythingInPlace() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    TestDatabase db(engine, "SRV01");
    CentralSchema::create(db.connection(), 0, false);
    for (int start = 1; start <= 2; ++start) {
      StartupStation station(db.root(), Variant::workstation());
      prepare(station, db, engine);
      const QString error = station.run();
      QVERIFY2(error.isEmpty(), qPrintable(error));
      QVERIFY(station.wentOn);
      QCOMPARE(station.found().storedVersion, QStringLiteral("01.000"));
      QCOMPARE(versionRows(db.connection()), 1);
    }
    if (engine == QLatin1String("postgresql")) QCOMPARE(mtbdWidths(db.connection()), allWidths(40));
  }

  // EMPRESAS, read again by EMPNRO at every click, gets an index by it at
  // the first start where it has none that leads with that column, of
  // whatever name; never a second one.
  void makesTheEmpresasKeyIndexWhereThereIsNone_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("before");  // run on the database first; empty: nothing
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<bool>("made");
    for (const QString engine : {"sqlite", "postgresql"}) {
      const QByteArray e = engine.toUtf8();
      QTest::addRow("%s: none", e.data())
          << engine << "" << QStringList{"ix_empresas_empnro"} << true;
      QTest::addRow("%s: one of another name, EMPNRO first", e.data())
          << engine << "CREATE INDEX EMPRESAS_NUMERO ON EMPRESAS (EMPNRO, NOME)"
          << QStringList{"empresas_numero"} << false;
      QTest::addRow("%s: a unique one", e.data())
          << engine << "CREATE UNIQUE INDEX EMPRESAS_UNICA ON EMPRESAS (EMPNRO)"
          << QStringList{"empresas_unica"} << false;
      QTest::addRow("%s: one with EMPNRO second", e.data())
          << engine << "CREATE INDEX EMPRESAS_NOME ON EMPRESAS (NOME, EMPNRO)"
          << QStringList{"empresas_nome", "ix_empresas_empnro"} << true;
    }
    // A server's table keyed by the company's number.
    QTest::addRow("postgresql: a primary key")
        << "postgresql"
        << "ALTER TABLE EMPRESAS ADD CONSTRAINT EMPRESAS_PK PRIMARY KEY (EMPNRO)"
        << QStringList{"empresas_pk"} << false;
  }
  void makesTheEmpresasKeyIndexWhereThereIsNone() {
    QFETCH(QString, engine);
    QFETCH(QString, before);
    QFETCH(QStringList, indexes);
    QFETCH(bool, made);
    QS_REQUIRE_ENGINE(engine);
    TestDatabase db(engine, "SRV01");
    CentralSchema::create(db.connection(), 9, true);
    if (!before.isEmpty()) db.connection().execute(before);
    for (int start = 1; start <= 2; ++start) {
      StartupStation station(db.root(), Variant::workstation());
      prepare(station, db, engine);
      const AreaLines schema(QStringLiteral("qs.schema"));
      const QString error = station.run();
      QVERIFY2(error.isEmpty(), qPrintable(error));
      QVERIFY(station.wentOn);
      QCOMPARE(schema.lines.contains("EMPRESAS com o índice por EMPNRO"), made && start == 1);
      QCOMPARE(schema.warnings, QStringList());
      QCOMPARE(empresasIndexes(db.connection()), indexes);
    }
  }

  // A login that may not make the index (on PostgreSQL, one that does not
  // own EMPRESAS) starts all the same; the log says what is missing and how
  // the tables' owner makes it.
  void aLoginThatMayNotMakeTheIndexStartsAllTheSame() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db(QStringLiteral("postgresql"), "SRV01");
    CentralSchema::create(db.connection(), 9, true);
    {
      // The owner's first start widens the columns, as an office's does.
      StartupStation owner(db.root(), Variant::workstation());
      prepare(owner, db, QStringLiteral("postgresql"));
      QCOMPARE(owner.run(), QString());
    }
    db.connection().execute("DROP INDEX IX_EMPRESAS_EMPNRO");
    const QString role = QStringLiteral("qs_launcher_%1").arg(QCoreApplication::applicationPid());
    auto admin = Connection::open(TestDatabase::postgresParams(QStringLiteral("postgres")));
    admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'arranque'").arg(role));
    db.connection().execute(
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1")
            .arg(role));
    FixedCredentials launcher;
    launcher.user = role.toLatin1();
    launcher.pass = "arranque";
    QString error;
    QStringList warnings;
    bool wentOn = false;
    {
      StartupStation station(db.root(), Variant::workstation());
      prepare(station, db, QStringLiteral("postgresql"));
      station.startup.setCredentials(launcher);
      const AreaLines schema(QStringLiteral("qs.schema"));
      error = station.run();
      wentOn = station.wentOn;
      warnings = schema.warnings;
    }
    db.connection().execute(QStringLiteral("DROP OWNED BY %1").arg(role));
    admin->execute(QStringLiteral("DROP ROLE %1").arg(role));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(wentOn);
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().startsWith(
                 "EMPRESAS sem índice por EMPNRO, que não pôde ser criado: cada clique num módulo "
                 "lê a tabela toda. O dono das tabelas cria-o com: CREATE INDEX "
                 "IX_EMPRESAS_EMPNRO ON EMPRESAS (EMPNRO). "),
             qPrintable(warnings.first()));
    QVERIFY2(warnings.first().contains("owner", Qt::CaseInsensitive), qPrintable(warnings.first()));
    QCOMPARE(empresasIndexes(db.connection()), QStringList());
  }

  // ALTEREMP runs at every start; on columns already wide it must not lock
  // EMPRESAS, or one start would stall every reader of the table on the site.
  void readerOfEmpresasDoesNotHoldUpAStart() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db("postgresql", "SRV01");
    CentralSchema::create(db.connection(), 9, true);
    {
      StartupStation first(db.root(), Variant::workstation());
      prepare(first, db, "postgresql");
      const QString error = first.run();
      QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    auto reader = readerOfEmpresas(db, 8);

    StartupStation station(db.root(), Variant::workstation());
    prepare(station, db, "postgresql");
    QElapsedTimer timer;
    timer.start();
    const QString error = station.run();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    // The reader's transaction went on undisturbed.
    QCOMPARE(count(*reader, QStringLiteral("SELECT COUNT(*) FROM EMPRESAS")), 0);
    reader->commit();
    QCOMPARE(mtbdWidths(db.connection()), allWidths(40));
  }

  // Columns still narrow while another program holds EMPRESAS: the wait
  // ends after Menu.ini's LockTimeout with a message that names the table,
  // and no column is left altered.
  void busyEmpresasIsNamedAndNothingIsAltered() {
    QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
    TestDatabase db("postgresql", "SRV01");
    CentralSchema::create(db.connection(), 0, false);
    auto reader = readerOfEmpresas(db, 12);

    StartupStation station(db.root(), Variant::workstation());
    prepare(station, db, "postgresql");
    StartupStation::write(station.root.settingsFile(),
                          "[Database]\nEngine=postgresql\nLockTimeout=1\n");
    QElapsedTimer timer;
    timer.start();
    try {
      station.startup.run();
      QFAIL("start-up went through a table another program holds");
    } catch (const DbError& e) {
      QCOMPARE(e.kind(), DbError::Kind::Busy);
      QVERIFY2(e.text().contains(QStringLiteral("A tabela EMPRESAS está a ser usada")),
               qPrintable(e.text()));
      QVERIFY2(e.text().contains(QStringLiteral(" 1 s")), qPrintable(e.text()));
      QVERIFY2(e.text().endsWith(QStringLiteral("\n\n") + e.engineText()) &&
                   !e.engineText().contains(QStringLiteral("está a ser usada")),
               qPrintable(e.text()));
    }
    QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 5000,
             qPrintable(QString::number(timer.elapsed()) + " ms"));
    reader->commit();
    QCOMPARE(mtbdWidths(db.connection()), allWidths(20));
    QVERIFY(!hasTable(db.connection(), "ACTUAL_VERSAO"));
    QCOMPARE(station.ui.upgradeRuns, 0);
  }

  // Another station's upgrade holds an embedded database whole: a start
  // reads what it needs and reaches the upgrade form, which waits for it,
  // instead of failing at the version row that is already there.
  void upgradeElsewhereDoesNotFailAStart() {
    TestDatabase db("sqlite", "SRV01");
    CentralSchema::create(db.connection(), 0, true);
    auto other = Connection::open(db.params());
    other->begin();
    other->execute(QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO"));

    StartupStation station(db.root(), Variant::workstation());
    prepare(station, db, "sqlite");
    StartupStation::write(station.root.settingsFile(), "[Database]\nLockTimeout=1\n");
    const QString error = station.run();
    other->rollback();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(station.found().storedVersion, QStringLiteral("01.000"));
    QCOMPARE(station.ui.upgradeRuns, 1);
  }

  // The server build writes no alias: it connects through the one the station
  // already has.
  void serverBuildUsesTheStoredAlias() {
    TestDatabase db("sqlite", "SRV01");
    CentralSchema::create(db.connection(), 9, true);
    StartupStation station(db.root(), Variant::server());
    station.writeStationFiles("SERVIDOR01\r\n", "SOTHER\r\n");
    station.writeCentralAlias({"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192",
                               "SERVER NAME=SRV01", "USER NAME=QVX_ADM"});
    const QString error = station.run();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(station.wentOn);
    QCOMPARE(station.ui.caption, QStringLiteral("Servidor"));
    QCOMPARE(station.ui.serverLabel, QStringLiteral("OTHER"));
    QCOMPARE(station.found().storedVersion, QStringLiteral("01.009"));
    QCOMPARE(station.ui.upgradeRuns, 0);
    QCOMPARE(AliasFile(station.root.aliasFile()).find("QVXGERAL")->param("SERVER NAME"),
             QStringLiteral("SRV01"));
  }

  // A station that cannot say whether it is a workstation or the server
  // tells which root it was looked for in, and what is missing there.
  void noStationSaysWhereItLooked_data() {
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("where");  // after the first line; @ is the root
    const QString type =
        "Ficheiro do tipo de computador: @/Programas/Computador/TipoComputador.txt";
    QTest::addRow("no station root") << "no root"
                                     << "Raiz do posto: @ (não existe)";
    QTest::addRow("a root without station files") << "no files"
                                                  << "Raiz do posto: @\n" + type + " (não existe)";
    QTest::addRow("an empty type file") << "empty"
                                        << "Raiz do posto: @\n" + type + " (vazio)";
    QTest::addRow("a type of another letter") << "other letter"
                                              << "";
  }

  void noStationSaysWhereItLooked() {
    QFETCH(QString, station);
    QFETCH(QString, where);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = station == "no root" ? dir.filePath("QuilletSoft") : dir.path();
    StartupStation s(root, Variant::workstation());
    if (station == "empty") s.writeStationFiles("PC01\r\n", "");
    if (station == "other letter") s.writeStationFiles("PC01\r\n", "XSRV01\r\n");

    const AreaLines start(QStringLiteral("qs.start"));
    QCOMPARE(s.run(), QString());
    QVERIFY(!s.wentOn);
    QCOMPARE(s.ui.ending, QStringLiteral("terminate"));
    QString told = "Ainda não definiu se estamos num posto de Trabalho ou no Servidor";
    if (!where.isEmpty()) told += "\n" + where.replace('@', root);
    QCOMPARE(s.prompter.events, (QStringList{"beep", "message: " + told}));
    // A refusal, at warning.
    QCOMPARE(start.warnings, QStringList{"arranque recusado: " + told});
    if (station == "no root") QVERIFY(!QFileInfo::exists(root));  // nothing made in its place
  }

  void connectionFailures_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure");  // what is wrong with the station
    QTest::addColumn<QString>("text");     // part of the error's text

    for (const QString engine : {"sqlite", "postgresql"}) {
      QTest::addRow("%s: no alias file", qPrintable(engine))
          << engine << "no alias"
          << "O alias QVXGERAL não está definido";
      QTest::addRow("%s: alias without SERVER NAME", qPrintable(engine)) << engine << "no server"
                                                                         << "não tem SERVER NAME";
      QTest::addRow("%s: alias without DATABASE NAME", qPrintable(engine))
          << engine << "no database"
          << "não tem DATABASE NAME";
    }
    QTest::addRow("sqlite: no database file for the server")
        << "sqlite"
        << "wrong server"
        << "O ficheiro da base de dados não existe";
    QTest::addRow("postgresql: no such database") << "postgresql"
                                                  << "wrong database"
                                                  << "qs_no_such_database";
  }

  void connectionFailures() {
    QFETCH(QString, engine);
    QFETCH(QString, failure);
    QFETCH(QString, text);
    QS_REQUIRE_ENGINE(engine);

    TestDatabase db(engine, "SRV01");
    CentralSchema::create(db.connection(), 0, false);
    StartupStation station(db.root(), Variant::workstation());
    station.writeStationFiles("PC01\r\n", failure == "wrong server" ? "PNOSRV\r\n" : "P\r\n");
    if (engine != QLatin1String("sqlite")) station.writeEngine(engine);
    const QString server = "SERVER NAME=" + db.params().serverName;
    const QString database =
        "DATABASE NAME=" + (failure == "wrong database" ? QStringLiteral("qs_no_such_database")
                                                        : db.params().databaseName);
    if (failure == "no server") station.writeCentralAlias({database, "USER NAME=QVX_ADM"});
    if (failure == "no database") station.writeCentralAlias({server, "USER NAME=QVX_ADM"});
    if (failure == "wrong database") station.writeCentralAlias({database, server});

    try {
      station.startup.run();
      QFAIL("start-up went on without a central database");
    } catch (const DbError& e) {
      QVERIFY2(e.text().contains(text), qPrintable(e.text()));
      QCOMPARE(e.kind(), DbError::Kind::Connection);
    } catch (const std::exception& e) {
      QFAIL(e.what());
    }

    // Nothing was opened, run or written.
    QCOMPARE(station.found().connection.get(), nullptr);
    QCOMPARE(station.ui.upgradeRuns, 0);
    QCOMPARE(station.found().storedVersion, QString());
    QVERIFY(!hasTable(db.connection(), "ACTUAL_VERSAO"));
    if (failure == "no alias") QVERIFY(!QFile::exists(station.root.aliasFile()));
    if (failure == "wrong server")
      QVERIFY(!QFile::exists(db.root() + "/Dados/NOSRV/QVXGERAL.sqlite"));
    if (engine == QLatin1String("postgresql")) QCOMPARE(mtbdWidths(db.connection()), allWidths(20));
  }
};

QS_TEST_GUILESS_MAIN(StartupRunTest)
#include "tst_StartupRun.moc"
