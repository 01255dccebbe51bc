/*
 * Builds a demo station in a temporary folder with DemoStationMaker and checks it through the same
 * readers, queries, upgrade, backup script and module update that the rest of the program
 * supplies. Tests that only look at the result share one station, made once before the first test;
 * those that alter files or rows make their own, so that their changes cannot reach the others.
 * Most checks compare two sources that have to agree, such as the alias with the data folder, the
 * module catalogue with the version table and the share, or a backup copy with the live database.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "DemoRows.h"
#include "DemoStationMaker.h"
#include "FixedClock.h"
#include "OnWindows.h"
#include "RecordingPrompter.h"
#include "SampleRows.h"
#include "SystemFiles.h"
#include "TestMain.h"
#include "ThrownError.h"
#include "alias/AliasFile.h"
#include "backup/BackupScript.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralQueries.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"
#include "station/MenuSettings.h"
#include "station/StationFiles.h"
#include "update/ModuleUpdate.h"

using namespace qs;

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a comparison of
// two results proves something only when at least one side is known to have content.
QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Every row of `table`, each as its values joined, in the table's order.
QStringList allRows(Connection& c, const char* table) {
  // Sorting by the first two columns makes the lists from two databases comparable, whatever order
  // their rows are stored in.
  Query q(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
  q.open();
  QStringList rows;
  for (int row = 0; row < q.rowCount(); ++row) {
    QStringList values;
    // NULL and empty text both become an empty string here, so a comparison of joined rows does
    // not tell them apart.
    for (const QString& column : q.columnNames()) values << q.value(row, column).toString();
    rows << values.join('|');
  }
  return rows;
}

QString text(Query& query, int row, const char* column) {
  return query.value(row, column).toString();
}

}  // namespace

// The slots run in the order they are declared, after initTestCase has made the shared station. A
// new test that writes to a station should call makeStation with its own QTemporaryDir instead of
// using root().
class TestDemoStation : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Empty until initTestCase sets it, so root() is of use only from the tests themselves.
  QString rootPath_;

  StationRoot root() const { return StationRoot(rootPath_); }

  // A station of its own for a test that changes it.
  static QString makeStation(QTemporaryDir& dir) {
    // The station goes into a subfolder that does not exist yet, not into the temporary folder
    // itself. The caller must keep `dir` alive as long as the path is used, because its destructor
    // deletes the whole tree.
    const QString path = dir.filePath("station");
    DemoStationMaker(path, QStringLiteral(QS_DEMO_MODULE)).make();
    return path;
  }

 private slots:
  // When a check fails here, Qt Test runs none of the other slots, so they need not test for a
  // half-made station.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    rootPath_ = makeStation(dir_);
  }

  void stationFilesNameTheDemoComputer() {
    // The raw bytes are compared first because readLines drops the line ending and would hide a
    // missing CR LF.
    QCOMPARE(readAll(root().computerNameFile()), QByteArray("DEMO-PC\r\n"));
    QCOMPARE(readAll(root().stationTypeFile()), QByteArray("PDEMOSRV\r\n"));
    // Read back the way start-up reads them: one line each.
    QCOMPARE(StationFiles::readLines(root().computerNameFile()), QStringList{"DEMO-PC"});
    // The line is the letter P followed directly by the server name. That DEMOSRV has to match the
    // alias's SERVER NAME and the folder under Dados, both checked below.
    QCOMPARE(StationFiles::readLines(root().stationTypeFile()), QStringList{"PDEMOSRV"});

    const QStringList commands = StationFiles::readLines(root().backupCommandsFile());
    QVERIFY(commands.size() >= 3);
    QVERIFY(commands.join('\n').contains("BACKUP DATABASE QVXGERAL"));
    // The accented letter shows that the file's encoding and the decoding in readLines agree.
    QVERIFY2(commands.first().startsWith(QStringLiteral("Cópias")), qPrintable(commands.first()));

    const MenuSettings settings = MenuSettings::load(root().settingsFile());
    QCOMPARE(settings.engine, QStringLiteral("sqlite"));
    QCOMPARE(settings.dataFolder, QStringLiteral("Dados"));

    const auto alias = AliasFile(root().aliasFile()).find("QVXGERAL");
    // Leaves the test when the alias is missing, so that the dereferences below always have an
    // entry.
    QVERIFY(alias);
    QCOMPARE(alias->param("SERVER NAME"), QStringLiteral("DEMOSRV"));
    QCOMPARE(alias->param("DATABASE NAME"), QStringLiteral("QVXGERAL"));
    // The path is put together from the values just checked: the data folder Dados, the server
    // DEMOSRV, and the database QVXGERAL with .sqlite added.
    QVERIFY(QFileInfo(root().resolve("Dados/DEMOSRV/QVXGERAL.sqlite")).isFile());
  }

  void centralDatabaseIsAtTheFirstSchema() {
    auto connection = DemoStationMaker::openCentral(root());
    SchemaModule schema;
    schema.setConnection(connection.get());
    QCOMPARE(schema.readStoredVersion(), QStringLiteral("01.000"));

    // The condition is false for every row, so the query brings no data but still gives the column
    // names that columnIndex searches.
    Query utilempr(*connection, QStringLiteral("SELECT * FROM UTILEMPR WHERE 1=0"));
    utilempr.open();
    QVERIFY(utilempr.columnIndex("LEFTCONTAB") >= 0);
    QVERIFY(utilempr.columnIndex("HINTCONTAB") >= 0);
    // Added by the upgrade, so the first start has something to do.
    QCOMPARE(utilempr.columnIndex("TOPCONTAB"), -1);
    QCOMPARE(utilempr.columnIndex("GESTVENDAS"), -1);
    QCOMPARE(utilempr.columnIndex("COPIAS"), -1);
  }

  // Each row gives a user, the companies expected in order, and what the first of them should
  // show. ANA's order 2, 3, 1 is not numeric, so a list sorted by company number would fail.
  void usersShowWhatTheReadmeSays_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QList<int>>("companies");  // in the company list's order
    QTest::addColumn<bool>("firstHasCredentials");
    QTest::addColumn<int>("firstCompanyButtons");

    QTest::addRow("ANA: three companies") << "ANA" << QList<int>{2, 3, 1} << true << 4;
    QTest::addRow("RUI: one company") << "RUI" << QList<int>{2} << true << 2;
    QTest::addRow("JOSE: first company without credentials")
        << "JOSE" << QList<int>{3, 1} << false << 2;
    QTest::addRow("unknown user: nothing") << "ZE" << QList<int>{} << false << 0;
  }

  // Runs the shared UTILEMPR and UTILPASSWORD queries for one user and derives from their rows
  // what the menu would have to show. Only the first company is examined for buttons and
  // credentials: for JOSE that is company 3, not 1.
  void usersShowWhatTheReadmeSays() {
    QFETCH(QString, user);
    QFETCH(QList<int>, companies);
    QFETCH(bool, firstHasCredentials);
    QFETCH(int, firstCompanyButtons);

    auto connection = DemoStationMaker::openCentral(root());
    Query list(*connection, QString::fromLatin1(central::kUtilemprSelect));
    list.setParam("WUtil", user);
    list.open();
    QList<int> found;
    for (int row = 0; row < list.rowCount(); ++row) found << list.value(row, "EMPRESA").toInt();
    QCOMPARE(found, companies);
    // A user without companies has no row 0 and no first company, which everything below relies
    // on.
    if (companies.isEmpty()) return;

    // A button counts when its column in the first row holds exactly S; NULL or any other text
    // does not count.
    int buttons = 0;
    for (const char* column : {"MODULOBASE", "FACTURACAO", "STOCKS", "ENCOMENDAS", "CCORRENTES",
                               "CONTAB", "SALARIOS", "ESPECIFICO01", "ESPECIFICO02", "ESPECIFICO03",
                               "ESPECIFICO04", "IMOBILIZADO", "REPORT", "CONFEX", "CORTANTES"})
      if (text(list, 0, column) == QLatin1String("S")) ++buttons;
    QCOMPARE(buttons, firstCompanyButtons);

    Query credentials(*connection, QString::fromLatin1(central::kUtilpasswordSelect));
    credentials.setParam("WUtil", user);
    credentials.setParam("WEmpNro", companies.first());
    credentials.open();
    // The order matters: locate puts the query on the row that text() then reads. A missing row
    // and a row with an empty BDUSERNAME both count as having no credentials.
    const bool usable = credentials.locate({"UTIL", "EMPRESA"}, {user, companies.first()}) &&
                        !credentials.text("BDUSERNAME").isEmpty();
    QCOMPARE(usable, firstHasCredentials);
  }

  // The upgrade moves every button to TOP 25 and 4 pixels right; the demo's
  // buttons (40 wide) must then neither overlap nor leave the 465-pixel panel.
  void buttonsLieSideBySideAfterTheUpgrade() {
    // Works on the rows as they are before the upgrade and adds its shift by hand, so the upgrade
    // itself is not run here.
    auto connection = DemoStationMaker::openCentral(root());
    Query rows(*connection, QStringLiteral("SELECT * FROM UTILEMPR"));
    rows.open();
    QVERIFY(rows.rowCount() > 0);
    const QStringList words{"MODULOBASE",   "FACTURACAO",   "STOCKS",       "ENCOMENDAS",
                            "CCORRENTES",   "CONTAB",       "SALARIOS",     "ESPECIFICO01",
                            "ESPECIFICO02", "ESPECIFICO03", "ESPECIFICO04", "IMOBILIZADO",
                            "REPORT",       "CONFEX",       "CORTANTES"};
    for (int row = 0; row < rows.rowCount(); ++row) {
      QList<int> lefts;
      for (const QString& word : words) {
        if (rows.value(row, word).toString() != QLatin1String("S")) continue;
        // A stored left of 421 becomes 425, and 425 + 40 = 465 just fits the panel; 422 would
        // already fail.
        const int left = rows.value(row, "LEFT" + word).toInt() + 4;
        QVERIFY2(left >= 0 && left + 40 <= 465, qPrintable(word));
        // With equal widths and one common TOP, two buttons are clear of each other exactly when
        // their left edges are at least 40 apart: 4 and 44 touch but pass, 4 and 43 overlap.
        for (int other : lefts) QVERIFY2(qAbs(other - left) >= 40, qPrintable(word));
        lefts << left;
        const QString hint = rows.value(row, "HINT" + word).toString();
        // The hint may have 40 characters for MODULOBASE and 30 for the other buttons; an empty
        // hint fails for each visible button.
        QVERIFY2(!hint.isEmpty() && hint.size() <= (word == "MODULOBASE" ? 40 : 30),
                 qPrintable(hint));
      }
    }
  }

  // Checks each module in three places: the program in its own folder, its row in the version
  // table, and the published file that the row's folder leads to.
  void everyModuleHasItsProgramAndPublishedCopy() {
    const qint64 size = QFileInfo(QStringLiteral(QS_DEMO_MODULE)).size();
    QVERIFY(size > 0);
    for (const Module& module : ModuleCatalogue::all()) {
      const QFileInfo started(
          QDir(root().moduleFolder(module.folder)).filePath(module.startedFile));
      QVERIFY2(started.isFile() && started.isExecutable(), qPrintable(started.filePath()));
      // Only the size is compared with the program the station was made from, which is why that
      // size must first be shown to be above zero.
      QCOMPARE(started.size(), size);
    }
    QVERIFY(QFileInfo(QDir(root().layoutsFolder()).filePath("Layouts.exe")).isExecutable());

    auto connection = DemoStationMaker::openCentral(root());
    Query versao(*connection, QString::fromLatin1(central::kVersaoGeralSelect));
    versao.open();
    // Together with the locate for each code below, an equal count rules out rows for codes the
    // catalogue does not have.
    QCOMPARE(versao.rowCount(), int(ModuleCatalogue::all().size()));
    for (const Module& module : ModuleCatalogue::all()) {
      // Also makes the found row the current one, so the text() calls below read this module's
      // SERVIDOR and VERSAO.
      QVERIFY2(versao.locate({"DESC_PROG"}, {module.updateCode}), qPrintable(module.updateCode));
      const QString folder = versao.text("SERVIDOR");
      QVERIFY(folder.endsWith('/'));
      QVERIFY(!versao.text("VERSAO").isEmpty());
      // The update appends the file name to the folder with no separator.
      const QFileInfo published(root().resolve(folder + module.copiedFile));
      // One code has a version row but deliberately no file on the share, so that the update's
      // failure can be shown. For that code the file must be absent, not merely ignored.
      const bool expected = module.updateCode != QLatin1String(DemoRows::kUnpublishedCode);
      QCOMPARE(published.isFile(), expected);
      if (expected) QVERIFY(published.isExecutable());
    }
  }

  void backupScriptCopiesTheCentralDatabase() {
    // Made aside and moved into place, as scripts/demo makes it: nothing of
    // the station may name the folder it was made in.
    QTemporaryDir dir;
    DemoStationMaker(dir.filePath("station.partial"), QStringLiteral(QS_DEMO_MODULE)).make();
    QVERIFY(QDir(dir.path()).rename("station.partial", "station"));
    const StationRoot station(dir.filePath("station"));
    const QDir copies(station.resolve(DemoStationMaker::kBackupFolder));
    const QStringList pattern{QStringLiteral("QVXGERAL-*.sqlite")};
    // Starts from no copies, so that the count of two further down comes from the two runs alone.
    QCOMPARE(copies.entryList(pattern, QDir::Files), QStringList());
    // The commands file tells the user where the copies go, below the root.
    const QString commands = StationFiles::readLines(station.backupCommandsFile()).join('\n');
    QVERIFY2(commands.contains(QDir::toNativeSeparators("  Copias/QVXGERAL-<data>-<hora>.sqlite, "
                                                        "na raiz do posto")),
             qPrintable(commands));
    // Both spellings of the path are looked for, since on Windows the native one has backslashes
    // and the other has slashes.
    QVERIFY(!commands.contains(dir.path()) &&
            !commands.contains(QDir::toNativeSeparators(dir.path())));
    QVERIFY(
        !readAll(station.resolve(DemoStationMaker::kBackupScript)).contains(dir.path().toUtf8()));

    auto connection = DemoStationMaker::openCentral(station);
    const BackupScript script =
        BackupScript::read(station.resolve(DemoStationMaker::kBackupScript));
    script.run(*connection);
    // Pressed again a moment later: another copy, the first one kept.
    QTest::qSleep(10);
    script.run(*connection);
    const QStringList made = copies.entryList(pattern, QDir::Files, QDir::Name);
    // Two files mean that the second run chose a new name and did not replace the first copy.
    QCOMPARE(made.size(), 2);
    QVERIFY(!QFileInfo::exists(dir.filePath("station.partial")));

    // Opens the copy as if it were a database of the station. A SQLite file is found as data
    // folder, server, database plus .sqlite, so the station root stands for the data folder and
    // the backup folder, without its trailing separator, for the server. The completeBaseName call
    // takes off the .sqlite that opening adds again.
    ConnectionParams copy;
    copy.sqliteDataFolder = station.path();
    copy.serverName = QString::fromLatin1(DemoStationMaker::kBackupFolder).chopped(1);
    copy.databaseName = QFileInfo(made.first()).completeBaseName();
    auto copied = Connection::open(copy);
    for (const char* table : {"EMPRESAS", "UTILEMPR", "UTILPASSWORD", "VERSAO", "ACTUAL_VERSAO"}) {
      const QStringList rows = allRows(*connection, table);
      // Without this check, a table that is empty on both sides would pass the comparison below.
      QVERIFY2(!rows.isEmpty(), table);
      QCOMPARE(allRows(*copied, table), rows);
    }
  }

  // The central database holds the users' passwords and the credentials of
  // the company databases: it, its log files and its backup copies are the
  // owner's alone, whatever the umask.
  void centralDataIsTheOwnersAlone() {
    QTemporaryDir dir;
    const StationRoot station(makeStation(dir));
    auto connection = DemoStationMaker::openCentral(station);
    // Changes no value but is still a write, which makes SQLite create the -wal and -shm files
    // examined below. The connection has to stay open until then, because SQLite normally removes
    // both when the last connection closes.
    connection->execute(QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO"));
    BackupScript::read(station.resolve(DemoStationMaker::kBackupScript)).run(*connection);
    const QDir copies(station.resolve(DemoStationMaker::kBackupFolder));
    const QStringList made = copies.entryList({QStringLiteral("QVXGERAL-*.sqlite")}, QDir::Files);
    QCOMPARE(made.size(), 1);

    const QString database = station.resolve("Dados/DEMOSRV/QVXGERAL.sqlite");
    // Qt reports the owner's rights and the current user's rights as separate flags. The file
    // belongs to the user running the test, so both pairs are expected.
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser;
    for (const QString& file :
         {database, database + "-wal", database + "-shm", copies.filePath(made.first())}) {
      QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
#ifdef Q_OS_WIN
      Q_UNUSED(owner);
      if (!keepsAccessLists(QFileInfo(file).path()))
        QSKIP("this system does not keep the access lists set on files (Wine)");
      QVERIFY2(onlyOwnerSystemAndAdministrators(file),
               qPrintable(file + ": " + accessListOf(file)));
#else
      // Compared for equality, so any additional right for the group, for others, or to execute
      // fails the test.
      QCOMPARE(QFile::permissions(file), owner);
#endif
    }
  }

  void backupIsGrantedBackAfterTheUpgrade() {
    QTemporaryDir dir;
    const StationRoot station(makeStation(dir));
    // COPIAS arrives only with the upgrade. Until then grantBackup has to answer false and not
    // throw, so that it can be called on a station that was never started.
    QVERIFY2(!DemoStationMaker::grantBackup(station), "no COPIAS column before the upgrade");

    {
      // The block closes this connection before grantBackup works on the same database through the
      // station's path.
      auto connection = DemoStationMaker::openCentral(station);
      SchemaModule schema;
      schema.setConnection(connection.get());
      FixedClock clock;
      SchemaUpgrade upgrade(schema, clock);
      QCOMPARE(upgrade.run(schema.readStoredVersion(), "DEMOSRV"),
               SchemaUpgrade::Result::Completed);
      Query copias(*connection, QStringLiteral("SELECT * FROM UTILEMPR WHERE COPIAS = 'S'"));
      copias.open();
      // The upgrade leaves nobody with the backup right, which is why grantBackup is needed after
      // it.
      QCOMPARE(copias.rowCount(), 0);
    }

    QVERIFY(DemoStationMaker::grantBackup(station));
    auto connection = DemoStationMaker::openCentral(station);
    Query rows(*connection, QStringLiteral("SELECT * FROM UTILEMPR"));
    rows.open();
    int granted = 0;
    for (const SampleRows::Row& sample : SampleRows::utilempr()) {
      QVERIFY(rows.locate({"UTIL", "EMPRESA"}, {sample.value("UTIL"), sample.value("EMPRESA")}));
      const bool backups = sample.value("COPIAS").toString() == QLatin1String("S");
      // Rows without the right in the sample must hold N, so granting it to everyone would fail as
      // well.
      QCOMPARE(rows.text("COPIAS"), backups ? QStringLiteral("S") : QStringLiteral("N"));
      if (!backups) continue;
      ++granted;
      // PATHCOPIAS is resolved against the station root and must lead to an existing script.
      QVERIFY2(QFileInfo(station.resolve(rows.text("PATHCOPIAS"))).isFile(),
               qPrintable(rows.text("PATHCOPIAS")));
    }
    // Guards against sample rows without any S, for which the loop would prove nothing about
    // granting.
    QVERIFY(granted > 0);
  }

  void refusesToOverwriteAStation_data() {
    QTest::addColumn<QString>("dataFolder");  // empty: as the maker made it
    QTest::addRow("as made") << QString();
    QTest::addRow("data folder moved in Menu.ini") << QStringLiteral("Base");
  }

  // Marks a finished station in its database and its files, tries to make another one at the same
  // path, and checks that the marks are still there.
  void refusesToOverwriteAStation() {
    QFETCH(QString, dataFolder);
    QTemporaryDir dir;
    const QString path = makeStation(dir);
    const StationRoot station(path);
    if (!dataFolder.isEmpty()) {
      // The folder and the setting change together, so the station stays valid. The maker can then
      // notice the existing database only by following Menu.ini, not by looking for Dados.
      QVERIFY(QDir(path).rename("Dados", dataFolder));
      QFile ini(station.settingsFile());
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write("[Database]\nEngine=sqlite\nDataFolder=" + dataFolder.toUtf8() + "\n");
    }
    {
      auto connection = DemoStationMaker::openCentral(StationRoot(path));
      // RUI's row is the mark: a newly made database would have it again, so finding none at the
      // end proves that the old one was kept.
      connection->execute("DELETE FROM UTILEMPR WHERE UTIL = 'RUI'");
    }
    // The station's own files, as someone may have edited them since.
    QFile::remove(station.stationTypeFile());
    QFile type(station.stationTypeFile());
    QVERIFY(type.open(QIODevice::WriteOnly));
    type.write("POUTROSRV\r\n");
    type.close();
    const QStringList files{station.settingsFile(), station.computerNameFile(),
                            station.stationTypeFile(), station.aliasFile()};
    // Read after all the edits above, so that the edited contents are what must survive.
    QList<QByteArray> before;
    for (const QString& file : files) before << readAll(file);

    // The refusal must be an error of the Demo category; another kind of failure does not count as
    // a refusal.
    QS_VERIFY_THROWS_ERROR(Error::Category::Demo, DemoStationMaker(path, QS_DEMO_MODULE).make());
    for (int i = 0; i < files.size(); ++i) QCOMPARE(readAll(files.at(i)), before.at(i));
    // No second central database beside the moved one.
    if (!dataFolder.isEmpty()) QVERIFY(!QFileInfo::exists(QDir(path).filePath("Dados")));
    // The station's database is the one it had, not a new one.
    auto connection = DemoStationMaker::openCentral(StationRoot(path));
    Query rui(*connection, QString::fromLatin1(central::kUtilemprSelect));
    rui.setParam("WUtil", "RUI");
    rui.open();
    QCOMPARE(rui.rowCount(), 0);
  }

  void refusesAMissingModuleProgramBeforeWritingAnything() {
    QTemporaryDir dir;
    const QString path = dir.filePath("station");
    QS_VERIFY_THROWS_ERROR(Error::Category::Demo,
                           DemoStationMaker(path, dir.filePath("no-such-program")).make());
    // Not even the station folder may exist, so a later attempt with a correct program does not
    // meet a half-made station.
    QVERIFY(!QFileInfo::exists(path));
  }

  // The first click on each module copies it from the share and records
  // 1.4.2; the second copies nothing; the cutting-dies module shows the two
  // messages. A version published later arrives at the next click.
  void everyModuleArrivesFromTheShareOnce() {
    // Follows the modules through three states: an old build replaced from the share, a click that
    // must copy nothing, and a newer version that must be fetched. The steps build on each other,
    // since each relies on the version recorded by the one before.
    QTemporaryDir dir;
    const StationRoot station(makeStation(dir));
    auto connection = DemoStationMaker::openCentral(station);
    const StationIdentity identity{DemoStationMaker::kComputerName, "P",
                                   DemoStationMaker::kServerName};
    RecordingPrompter prompter;
    ModuleUpdate update(*connection, identity, station, prompter);
    const QString share = station.resolve(DemoStationMaker::kShare);
    // When the two names differ only in case, the started file's spelling is used, which matters
    // where file names are case-sensitive. Otherwise the copied file keeps its own name.
    const auto programOf = [&](const Module& module) {
      // Where the update writes: the programs folder, under the started
      // file's letter case unless the file is another one.
      const bool sameFile = module.copiedFile.compare(module.startedFile, Qt::CaseInsensitive) == 0;
      return QDir(station.programsFolder())
          .filePath(sameFile ? module.startedFile : module.copiedFile);
    };

    // What the prompter records for the module without a published file: two messages, each
    // preceded by a beep, in this order.
    const QStringList missing{"beep", "message: " + ModuleUpdate::missingProgramMessage(), "beep",
                              "message: " + ModuleUpdate::failedUpdateMessage()};
    // An older build in place of each, so that a copy shows.
    for (const Module& module : ModuleCatalogue::all()) {
      // The file is closed, and so written out, when `old` goes out of scope at the end of each
      // pass, before the update touches it.
      QFile old(programOf(module));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old build");
    }
    for (const Module& module : ModuleCatalogue::all()) {
      prompter.events.clear();
      // The step is Done even for the unpublished module: a failed copy is reported to the user
      // but does not count as a failed step.
      QCOMPARE(update.FindVersaoServidor(module).step, StepResult::Done);
      const bool unpublished = module.updateCode == QLatin1String(DemoRows::kUnpublishedCode);
      QCOMPARE(prompter.events, unpublished ? missing : QStringList());
      if (unpublished) {
        // The failed update must leave the program that was there, neither removing nor emptying
        // it.
        QCOMPARE(readAll(programOf(module)), QByteArray("old build"));
      } else {
        // On Unix the old build was created without the right to execute, so this shows that the
        // update takes care of it.
        QVERIFY2(QFileInfo(programOf(module)).isExecutable(), qPrintable(programOf(module)));
        QCOMPARE(readAll(programOf(module)), readAll(QDir(share).filePath(module.copiedFile)));
      }
    }
    const QStringList versions = DemoStationMaker::versions(station);
    for (const Module& module : ModuleCatalogue::all()) {
      const bool unpublished = module.updateCode == QLatin1String(DemoRows::kUnpublishedCode);
      // For MBASE the line reads "MBASE Nucleus.Exe: published 1.4.2, installed on DEMO-PC 1.4.2".
      // The unpublished module must show (empty), since a version recorded after a failed copy
      // would keep later clicks from trying again.
      const QString line =
          QStringLiteral("%1 %2: published 1.4.2, installed on DEMO-PC %3")
              .arg(module.updateCode, module.copiedFile, unpublished ? "(empty)" : "1.4.2");
      QVERIFY2(versions.contains(line), qPrintable(line));
    }

    // A second click copies nothing, whatever the share holds by then.
    const Module& base = *ModuleCatalogue::byUpdateCode("MBASE");
    const QByteArray installed = readAll(programOf(base));
    const QString newBuild = dir.filePath("Nucleus-1.4.3");
    {
      QFile file(newBuild);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("the next build");
    }
    // QFile::copy does not overwrite an existing file, so the published one has to go first.
    QVERIFY(QFile::remove(QDir(share).filePath(base.copiedFile)));
    // Only the file on the share changes, not the published version. That the installed program
    // stays as it was shows that the update decides by version and not by content.
    QVERIFY(QFile::copy(newBuild, QDir(share).filePath(base.copiedFile)));
    prompter.events.clear();
    QCOMPARE(update.FindVersaoServidor(base).step, StepResult::Done);
    QCOMPARE(readAll(programOf(base)), installed);

    // Unlike the bare copy above, this also raises the published version to 1.4.3, which differs
    // from the installed 1.4.2 and so makes the next click copy.
    DemoStationMaker::publish(station, "MBASE", "1.4.3", newBuild);
    QCOMPARE(update.FindVersaoServidor(base).step, StepResult::Done);
    QCOMPARE(readAll(programOf(base)), QByteArray("the next build"));
    QVERIFY(DemoStationMaker::versions(station).contains(
        "MBASE Nucleus.Exe: published 1.4.3, installed on DEMO-PC 1.4.3"));
    // The events were last cleared before the second click, so this covers both that click and the
    // one after publishing.
    QCOMPARE(prompter.events, QStringList());
  }
};

QS_TEST_GUILESS_MAIN(TestDemoStation)
#include "tst_DemoStation.moc"
