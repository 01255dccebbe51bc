/*
 * Checks how HandoverSummary finds its station, reads the handover rows meant for this computer
 * and maps a program file name to an application key. A demo station is built once on disk and
 * shared; the handover test writes rows into its central database and reads them back through the
 * station's path. Tests that change the environment or damage a station use a folder of their own
 * and clean up, so they do not disturb the shared one.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "DemoStationMaker.h"
#include "HandoverSummary.h"
#include "TestMain.h"
#include "db/Connection.h"
#include "db/DbError.h"

using namespace qs;

class TestDemoModule : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Lies below dir_, which removes it at the end. Empty until initTestCase() has run.
  QString station_;

 private slots:
  // Qt Test calls this once before the other slots and skips them if it fails, so they can rely on
  // the station being there.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    station_ = dir_.filePath("station");
    DemoStationMaker(station_, QStringLiteral(QS_DEMO_MODULE)).make();
  }

  // An @ in a row stands for the test's folder. Together the rows fix the order of precedence:
  // --root in either form, then QUILLETSOFT_ROOT, then the folder the program lies in.
  void findsItsStationRoot_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("programFolder");  // below the test's folder
    QTest::addColumn<QString>("expected");       // below the test's folder

    QTest::addRow("module in Programas") << QStringList{"Ledger.exe"} << ""
                                         << "st/Programas"
                                         << "st";
    // The program lies two levels below the root here, so taking the parent folder would give
    // st/Programas. The root is the folder that holds Programas.
    QTest::addRow("report designer in Programas/Layouts") << QStringList{"Layouts.exe"} << ""
                                                          << "st/Programas/Layouts"
                                                          << "st";
    QTest::addRow("--root wins") << QStringList{"Ledger.exe", "--root", "@/other"} << "@/env"
                                 << "st/Programas"
                                 << "other";
    QTest::addRow("--root=DIR wins") << QStringList{"Ledger.exe", "--root=@/other"} << "@/env"
                                     << "st/Programas"
                                     << "other";
    QTest::addRow("QUILLETSOFT_ROOT before the folder") << QStringList{"Ledger.exe"} << "@/env"
                                                        << "st/Programas"
                                                        << "env";
    // Without a Programas folder on the way up there is nothing to search for, so st/bin simply
    // gives st.
    QTest::addRow("outside any Programas folder: the folder's parent")
        << QStringList{"Ledger.exe"} << ""
        << "st/bin"
        << "st";
  }

  void findsItsStationRoot() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);
    QTemporaryDir base;
    const QString at = QDir(base.path()).absolutePath();
    for (QString& argument : arguments) argument.replace('@', at);
    // The variable is removed, not just left alone, so that a value set in the shell that starts
    // the tests cannot decide the result.
    if (environment.isEmpty())
      qunsetenv("QUILLETSOFT_ROOT");
    else
      qputenv("QUILLETSOFT_ROOT", environment.replace('@', at).toUtf8());
    // Only the program's folder is created. The folders named by --root and the variable do not
    // exist, so those rows also show that rootFor() accepts them unchecked.
    QDir(at).mkpath(programFolder);
    const StationRoot root = HandoverSummary::rootFor(arguments, QDir(at).filePath(programFolder));
    // Comes before the comparison, because a failing QCOMPARE returns at once and would leave the
    // variable set for the tests after it.
    qunsetenv("QUILLETSOFT_ROOT");
    QCOMPARE(QDir(root.path()).absolutePath(), QDir(at).filePath(expected));
  }

  void showsThisComputersHandoverRowsOwnFirstWithoutThePassword() {
    {
      // The connection lives only in this block and is released before read() goes to the same
      // station.
      auto connection = DemoStationMaker::openCentral(StationRoot(station_));
      const QString insert = QStringLiteral(
          "INSERT INTO PARAMUTIL (COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO, DATA, PASSWOR) "
          "VALUES (:COMP_NAME, :UTIL, :EMPNRO, :APLICACAO, :ANO, :DATA, :PASSWOR)");
      // Inserted first and dated latest, so neither insertion order nor newest-first would put it
      // second. Only the rule that the module's own row leads can do that.
      connection->execute(insert, {{"COMP_NAME", "DEMO-PC"},
                                   {"UTIL", "ANA"},
                                   {"EMPNRO", 1},
                                   {"APLICACAO", "CONTAB"},
                                   {"ANO", "2026"},
                                   {"DATA", QDateTime(QDate(2026, 12, 18), QTime(0, 0))},
                                   {"PASSWOR", "SEGREDO"}});
      connection->execute(insert, {{"COMP_NAME", "DEMO-PC"},
                                   {"UTIL", "RUI"},
                                   {"EMPNRO", 2},
                                   {"APLICACAO", "STOCKS"},
                                   {"ANO", "2026"},
                                   {"DATA", QDateTime(QDate(2026, 12, 16), QTime(0, 0))},
                                   {"PASSWOR", "SEGREDO"}});
      // Same user and application key as the row above, so only the computer name can keep it out.
      // Its own date and password make it recognisable if it slips through.
      connection->execute(insert, {{"COMP_NAME", "OUTRO-PC"},
                                   {"UTIL", "RUI"},
                                   {"EMPNRO", 2},
                                   {"APLICACAO", "STOCKS"},
                                   {"ANO", "2026"},
                                   {"DATA", QDateTime(QDate(2026, 12, 17), QTime(0, 0))},
                                   {"PASSWOR", "OUTRA"}});
    }
    const QStringList rows = HandoverSummary::read(StationRoot(station_), "STOCKS");
    // A wrong count ends the test here, before at(0) and at(1) could reach past the list.
    QCOMPARE(rows.size(), 2);
    // The module's own row first, marked; the other computer's row not at all.
    QVERIFY2(rows.at(0).startsWith(QStringLiteral("» ")) && rows.at(0).contains("| STOCKS |") &&
                 rows.at(0).contains("RUI") && rows.at(0).contains("company 2"),
             qPrintable(rows.at(0)));
    QVERIFY2(!rows.at(1).startsWith(QStringLiteral("» ")) && rows.at(1).contains("ANA") &&
                 rows.at(1).contains("company 1") && rows.at(1).contains("| CONTAB |") &&
                 rows.at(1).contains("2026-12-18"),
             qPrintable(rows.at(1)));
    for (const QString& row : rows) {
      // Both passwords are looked for in each row, as the summary must not show one even for this
      // computer's own entries.
      QVERIFY(!row.contains("SEGREDO") && !row.contains("OUTRA"));
      QVERIFY(!row.contains("OUTRO-PC") && !row.contains("2026-12-17"));
    }
    // A module without a key of its own marks nothing.
    for (const QString& row : HandoverSummary::read(StationRoot(station_), QString()))
      QVERIFY(!row.startsWith(QStringLiteral("» ")));
  }

  void knowsTheApplicationKeyOfItsFileName_data() {
    // The file name is matched exactly, and a name that is not known gives an empty key. With such
    // a key read() still lists the rows but marks none of them.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("key");
    // Two programs may share one key, so a key does not lead back to a single file name.
    QTest::addRow("base module shares billing's key") << "Nucleus.exe"
                                                      << "FACTURACAO";
    QTest::addRow("billing") << "Billing.exe"
                             << "FACTURACAO";
    QTest::addRow("report designer in its folder") << "Layouts.exe"
                                                   << "REPORTS";
    QTest::addRow("key with a blank") << "TAGS.exe"
                                      << "ETIQUETAS TEXTEIS";
    QTest::addRow("letter case counts") << "tags.exe"
                                        << "";
    QTest::addRow("a published name is not a started one") << "SalesDesk.Exe"
                                                           << "";
  }

  void knowsTheApplicationKeyOfItsFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, key);
    QCOMPARE(HandoverSummary::applicationKeyFor(fileName), key);
  }

  // Builds a second station because it deletes the alias file, which would spoil the shared one
  // for the other tests. The failure must come out as a DbError, so that it is not taken for a
  // station without handover rows.
  void reportsAStationWithoutTheCentralAlias() {
    QTemporaryDir dir;
    const QString path = dir.filePath("station");
    DemoStationMaker(path, QStringLiteral(QS_DEMO_MODULE)).make();
    QVERIFY(QFile::remove(StationRoot(path).aliasFile()));
    QVERIFY_THROWS_EXCEPTION(DbError, HandoverSummary::read(StationRoot(path), "CONTAB"));
  }
};

QS_TEST_GUILESS_MAIN(TestDemoModule)
#include "tst_DemoModule.moc"
