#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FifoInPlace.h"
#include "OnWindows.h"
#include "TestMain.h"
#include "alias/AliasFile.h"
#include "db/DbError.h"
#include "station/CentralConnection.h"

using namespace qs;

// What a station takes when Menu.ini names no driver: Microsoft's own on
// Windows, FreeTDS elsewhere.
const QString kDefaultDriver =
    kOnWindows ? QStringLiteral("ODBC Driver 18 for SQL Server") : QStringLiteral("FreeTDS");

// What the central connection is opened with: the alias QVXGERAL for server
// and database, Menu.ini for the engine, the caller for the login.
class CentralConnectionTest : public QObject {
  Q_OBJECT

 private slots:
  void takesAliasAndSettings_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("dataFolder");  // relative: below the root
    QTest::addColumn<QString>("odbcDriver");
    QTest::addColumn<int>("lockTimeout");

    QTest::addRow("no Menu.ini") << QByteArray() << "sqlite"
                                 << "Dados" << kDefaultDriver << 5;
    QTest::addRow("relative data folder")
        << QByteArray("[Database]\nDataFolder=Bases/Centrais\n") << "sqlite"
        << "Bases/Centrais" << kDefaultDriver << 5;
    QTest::addRow("absolute data folder")
        << QByteArray("[Database]\nDataFolder=/srv/quilletsoft/dados\n") << "sqlite"
        << "/srv/quilletsoft/dados" << kDefaultDriver << 5;
    QTest::addRow("postgresql") << QByteArray("[Database]\nEngine=postgresql\n") << "postgresql"
                                << "Dados" << kDefaultDriver << 5;
    QTest::addRow("sqlserver with its driver")
        << QByteArray("[Database]\nEngine=sqlserver\nOdbcDriver=ODBC Driver 18 for SQL Server\n")
        << "sqlserver"
        << "Dados"
        << "ODBC Driver 18 for SQL Server" << 5;
    QTest::addRow("lock timeout") << QByteArray("[Database]\nLockTimeout=12\n") << "sqlite"
                                  << "Dados" << kDefaultDriver << 12;
    // The engines count milliseconds in an int: a longer bound is the
    // longest they take, not one that overflows into a negative wait.
    for (const char* longer : {"2147483", "2147484", "4294967296", "99999999999999999999999"})
      QTest::addRow("lock timeout %s", longer)
          << QByteArray("[Database]\nLockTimeout=") + longer + "\n"
          << "sqlite"
          << "Dados" << kDefaultDriver << 2147483;
    QTest::addRow("lock timeout with a plus sign")
        << QByteArray("[Database]\nLockTimeout=+7\n") << "sqlite"
        << "Dados" << kDefaultDriver << 7;
    // 0 would make PostgreSQL wait for ever: only whole seconds from 1 count.
    for (const char* bad : {"0", "-3", "cinco", "2.5", ""})
      QTest::addRow("lock timeout \"%s\" gives the default", bad)
          << QByteArray("[Database]\nLockTimeout=") + bad + "\n"
          << "sqlite"
          << "Dados" << kDefaultDriver << 5;
  }
  void takesAliasAndSettings() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, engine);
    QFETCH(QString, dataFolder);
    QFETCH(QString, odbcDriver);
    QFETCH(int, lockTimeout);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StationRoot root(dir.path());
    if (!ini.isNull()) {
      QFile file(root.settingsFile());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(ini);
    }
    AliasFile(root.aliasFile())
        .replaceAlias({"QVXGERAL",
                       "MSSQL",
                       {"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192", "SERVER NAME=SRV 01",
                        "USER NAME=QVX_ADM"}});

    const ConnectionParams p = CentralConnection::params(
        root, MenuSettings::load(root.settingsFile()), "menu", "pa=ss word");
    QCOMPARE(p.engine, engine);
    QCOMPARE(p.serverName, QStringLiteral("SRV 01"));
    QCOMPARE(p.databaseName, QStringLiteral("QVXGERAL"));
    // The alias's USER NAME is for the modules; the menu logs in with the
    // credential library's strings.
    QCOMPARE(p.userName, QStringLiteral("menu"));
    QCOMPARE(p.password, QStringLiteral("pa=ss word"));
    QCOMPARE(p.sqliteDataFolder,
             QDir::isAbsolutePath(dataFolder) ? dataFolder : QDir(dir.path()).filePath(dataFolder));
    QCOMPARE(p.odbcDriver, odbcDriver);
    QCOMPARE(p.lockTimeoutSeconds, lockTimeout);
  }

  // A FIFO in place of Menu.ini reads as an unreadable file, at once, where
  // QSettings would wait for a writer for ever: the defaults, and why.
  void settingsFifoGivesTheDefaultsAtOnce() {
    QS_SKIP_ON_WINDOWS("Windows keeps no FIFO in a folder");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StationRoot root(dir.path());
    FifoInPlace fifo(root.settingsFile(), "[Database]\nEngine=postgresql\n");
    QVERIFY(fifo.isValid());
    QElapsedTimer timer;
    timer.start();
    const MenuSettings settings = MenuSettings::load(root.settingsFile());
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    QCOMPARE(settings.engine, QStringLiteral("sqlite"));
    QVERIFY2(settings.problem.contains(root.settingsFile()) &&
                 settings.problem.contains(QStringLiteral("não é um ficheiro normal")),
             qPrintable(settings.problem));
  }

  void refusesAnAliasThatNamesNoDatabase_data() {
    QTest::addColumn<bool>("aliasThere");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("text");

    QTest::addRow("no alias file") << false << QStringList() << "não está definido";
    QTest::addRow("no SERVER NAME")
        << true << QStringList{"DATABASE NAME=QVXGERAL", "USER NAME=QVX_ADM"}
        << "não tem SERVER NAME";
    QTest::addRow("empty SERVER NAME")
        << true << QStringList{"DATABASE NAME=QVXGERAL", "SERVER NAME="} << "não tem SERVER NAME";
    QTest::addRow("no DATABASE NAME")
        << true << QStringList{"SERVER NAME=SRV01"} << "não tem DATABASE NAME";
  }
  void refusesAnAliasThatNamesNoDatabase() {
    QFETCH(bool, aliasThere);
    QFETCH(QStringList, params);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StationRoot root(dir.path());
    // Another alias in the file must not stand in for the central one.
    if (aliasThere) {
      AliasFile(root.aliasFile()).replaceAlias({"QVXGERAL", "MSSQL", params});
      AliasFile(root.aliasFile())
          .replaceAlias({"OUTRA", "MSSQL", {"DATABASE NAME=OUTRA", "SERVER NAME=SRV02"}});
    }
    try {
      CentralConnection::params(root, MenuSettings(), "menu", "secret");
      QFAIL("an alias that names no database was taken");
    } catch (const DbError& e) {
      QCOMPARE(e.kind(), DbError::Kind::Connection);
      QVERIFY2(e.text().contains(text), qPrintable(e.text()));
      QVERIFY2(e.text().contains(root.aliasFile()), qPrintable(e.text()));
      QVERIFY(!e.text().contains("secret"));
    }
  }
};

QS_TEST_GUILESS_MAIN(CentralConnectionTest)
#include "tst_CentralConnection.moc"
