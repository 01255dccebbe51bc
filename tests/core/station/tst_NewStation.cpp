// A new station made by the administrator's command: the files it writes,
// what start-up then reads from them, and what it refuses, writing nothing.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "OnWindows.h"
#include "alias/AliasFile.h"
#include "platform/Error.h"
#include "station/MenuSettings.h"
#include "station/NewStation.h"
#include "station/StationFiles.h"

using namespace qs;

namespace {

// Gives "(missing)" for a file that cannot be opened, so that a failed comparison shows that word
// and a missing file is not taken for an empty one.
QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Lists folders as well as files, hidden ones too, by their path relative to the root. Whole lists
// can then be compared, so one entry too many fails a test as much as one too few.
QStringList filesBelow(const QString& root) {
  QStringList found;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << QDir(root).relativeFilePath(it.next());
  // QDirIterator promises no order; two listings can be compared only once sorted.
  found.sort();
  return found;
}

}  // namespace

// Both tests ask refusal first and then call write with the same request. An empty refusal goes
// with a tree that is compared entry by entry; a text goes with an Error from write that carries
// the same words and a tree left as it was.
class NewStationTest : public QObject {
  Q_OBJECT

 private slots:
  // The alias column follows from build and type together: of these rows only the workstation
  // build with type P leaves Aliases.cfg out, because its start-up writes the alias itself.
  void writesTheStationsFiles_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("alias");  // the central alias is written
    QTest::addRow("a workstation on PostgreSQL: its menu writes the alias at every start")
        << "workstation"
        << "P"
        << "db01.escritorio:5433"
        << "postgresql" << false;
    QTest::addRow("a server on SQL Server: the alias written once") << "workstation"
                                                                    << "S"
                                                                    << "SRV01"
                                                                    << "sqlserver" << true;
    // Type P alone does not decide: this build's start-up leaves the alias alone, so the file has
    // to be written here or the station would have no central alias.
    QTest::addRow("the server build, which never writes aliases, on a workstation")
        << "server"
        << "P"
        << "SRV01"
        << "sqlite" << true;
  }

  void writesTheStationsFiles() {
    QFETCH(QString, build);
    QFETCH(QString, type);
    QFETCH(QString, server);
    QFETCH(QString, engine);
    QFETCH(bool, alias);
    QTemporaryDir dir;
    // The folder posto does not exist yet, so write has to make the root as well as the folders
    // below it.
    const StationRoot root(dir.filePath(QStringLiteral("posto")));
    const Variant variant =
        build == QLatin1String("server") ? Variant::server() : Variant::workstation();
    const NewStation station(root, variant);
    const NewStation::Request request{QStringLiteral("PC-ANA"), type, server, engine};
    // An empty text means that the request is accepted.
    QCOMPARE(station.refusal(request), QString());
    const QStringList written = station.write(request);

    // In the order in which filesBelow sorts. Aliases.cfg stands first, which is what lets
    // removeFirst take it out for a station without an alias; an entry added before it would break
    // that step.
    QStringList expected{"Aliases.cfg",
                         "Menu.ini",
                         "Programas",
                         "Programas/Computador",
                         "Programas/Computador/Computador.txt",
                         "Programas/Computador/TipoComputador.txt",
                         "Programas/Layouts"};
    if (!alias) expected.removeFirst();
    QCOMPARE(filesBelow(root.path()), expected);
    // The returned list is shorter than the tree, 5 against 7 entries with the alias and 4 against
    // 6 without, so it does not name every folder made.
    QCOMPARE(written.size(), alias ? 5 : 4);
    QCOMPARE(read(root.computerNameFile()), QByteArray("PC-ANA\r\n"));
    // Letter and server share one line with nothing between them: P and db01.escritorio:5433 give
    // Pdb01.escritorio:5433, then CR LF.
    QCOMPARE(read(root.stationTypeFile()), (type + server).toUtf8() + "\r\n");
    QCOMPARE(StationFiles::readLines(root.computerNameFile()), QStringList{"PC-ANA"});

    // Reading the file back shows what a station makes of it: the engine counts as named, while
    // the data folder and the lock timeout, commented out in the file, come from the defaults.
    const MenuSettings settings = MenuSettings::load(root.settingsFile());
    QVERIFY(settings.engineNamed);
    QCOMPARE(settings.engine, engine);
    QCOMPARE(settings.dataFolder, QStringLiteral("Dados"));
    QCOMPARE(settings.lockTimeoutSeconds, 5);
    // Every key is there for the administrator to find, commented out at
    // its default but for the engine, each after a line that explains it.
    const QStringList lines = QString::fromUtf8(read(root.settingsFile())).split('\n');
    // Lines are matched whole. A semicolon directly before a key marks a setting that is commented
    // out; a semicolon and a blank mark an explanation.
    for (const QString& line :
         {QString("[Database]"), "Engine=" + engine, QString(";DataFolder=Dados"),
          // The driver a station takes when none is named: Microsoft's on
          // Windows, FreeTDS elsewhere.
          QString(kOnWindows ? ";OdbcDriver=ODBC Driver 18 for SQL Server" : ";OdbcDriver=FreeTDS"),
          QString(";LockTimeout=5"), QString("[Web]"),
          QString(";Address=https://www.quilletsoft.pt/"), QString(";Browser="), QString("[Log]"),
          QString(";Folder=Registos"), QString(";Level=info")}) {
      // indexOf gives -1 for a line that is not there. 0 is refused too, as the check of the line
      // before needs at - 1 to be a valid index.
      const qsizetype at = lines.indexOf(line);
      QVERIFY2(at > 0, qPrintable(line));
      // Section headings need no explanation above them.
      if (!line.startsWith('['))
        QVERIFY2(lines[at - 1].startsWith(QLatin1String("; ")), qPrintable(lines[at - 1]));
    }

    const std::optional<Alias> central = AliasFile(root.aliasFile()).find("QVXGERAL");
    QCOMPARE(central.has_value(), alias);
    if (alias) {
      QCOMPARE(central->param("SERVER NAME"), server);
      QCOMPARE(central->param("DATABASE NAME"), QStringLiteral("QVXGERAL"));
    }
  }

  void refusesWritingNothing_data() {
    QTest::addColumn<QString>("computer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("there");    // a file already below the root
    // This is the beginning of the message, not all of it, so a row can stop where a list or the
    // refused name follows.
    QTest::addColumn<QString>("refusal");  // how it begins; @ the root
    // The file put there has no contents: that it exists is enough for a refusal.
    QTest::addRow("a station file already there")
        << "PC01"
        << "P"
        << "SRV01"
        << "postgresql"
        << "Programas/Computador/TipoComputador.txt"
        << "O posto já tem @/Programas/Computador/TipoComputador.txt; nada foi gravado.";
    QTest::addRow("Menu.ini already there") << "PC01"
                                            << "P"
                                            << "SRV01"
                                            << "postgresql"
                                            << "Menu.ini"
                                            << "O posto já tem @/Menu.ini; nada foi gravado.";
    // The type is S because a P station of this build gets no Aliases.cfg, so write would have
    // nothing to replace.
    QTest::addRow("a server's alias file already there")
        << "PC01"
        << "S"
        << "SRV01"
        << "postgresql"
        << "Aliases.cfg"
        << "O posto já tem @/Aliases.cfg; nada foi gravado.";
    QTest::addRow("no computer name") << ""
                                      << "P"
                                      << "SRV01"
                                      << "sqlite"
                                      << ""
                                      << "Falta o nome do computador (--computer).";
    // 31 characters, one over the limit that the workstation's start-up applies too; such a
    // station would close at its first start.
    QTest::addRow("a computer name longer than COMP_NAME")
        << QString(31, 'C') << "P"
        << "SRV01"
        << "sqlite"
        << ""
        << "O nome do computador tem mais de 30 caracteres: ";
    QTest::addRow("a type in lower case") << "PC01"
                                          << "p"
                                          << "SRV01"
                                          << "sqlite"
                                          << ""
                                          << "O tipo do computador (--type) é P";
    QTest::addRow("no server") << "PC01"
                               << "S"
                               << ""
                               << "sqlite"
                               << ""
                               << "Falta o servidor da base de dados central (--server).";
    // 41 characters, one over. Start-up would cut the name to 40 without a message and so use
    // another server name, which is why it is refused here instead of shortened.
    QTest::addRow("a server name longer than the type line holds")
        << "PC01"
        << "S" << QString(41, 'S') << "sqlite"
        << ""
        << "O nome do servidor tem mais de 40 caracteres: ";
    // The tab is shown as \x09, the form that start-up also uses in its messages.
    QTest::addRow("a control character") << "PC\tANA"
                                         << "P"
                                         << "SRV01"
                                         << "sqlite"
                                         << ""
                                         << "\"PC\\x09ANA\" tem caracteres de controlo.";
    QTest::addRow("an engine the menu has not") << "PC01"
                                                << "P"
                                                << "SRV01"
                                                << "mysql"
                                                << ""
                                                << "O motor (--engine) é postgresql, sqlserver";
    // With sqlite the server name leads to a place below the data folder, and ../../etc climbs out
    // of it; start-up refuses such names as well.
    QTest::addRow("sqlite: a server that leads out of the data folder") << "PC01"
                                                                        << "P"
                                                                        << "../../etc"
                                                                        << "sqlite"
                                                                        << ""
                                                                        << "";
  }

  void refusesWritingNothing() {
    QFETCH(QString, computer);
    QFETCH(QString, type);
    QFETCH(QString, server);
    QFETCH(QString, engine);
    QFETCH(QString, there);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const StationRoot root(dir.path());
    if (!there.isEmpty()) {
      // Opening a QFile for writing creates the file but not its folders, so the parent folder
      // comes first.
      QDir().mkpath(QFileInfo(root.resolve(there)).path());
      QFile file(root.resolve(there));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Taken after the extra file is in place, so that file belongs to the tree expected at the
    // end.
    const QStringList before = filesBelow(root.path());
    const NewStation station(root, Variant::workstation());
    const NewStation::Request request{computer, type, server, engine};
    const QString refused = station.refusal(request);
    QVERIFY2(!refused.isEmpty(), "not refused");
    // The @ becomes the root's path first and then the whole text gets native separators, so on
    // Windows the expected paths have backslashes.
    QVERIFY2(refused.startsWith(QDir::toNativeSeparators(refusal.replace('@', root.path()))),
             qPrintable(refused));
    // write is called although refusal has said no: it has to check for itself and throw the same
    // text, so that a caller who skips the question cannot overwrite a station.
    try {
      station.write(request);
      QFAIL("written all the same");
    } catch (const Error& e) {
      QCOMPARE(e.text(), refused);
    }
    // A station written in part before the refusal would show here as extra files or folders.
    QCOMPARE(filesBelow(root.path()), before);
  }
};

// The tests need no window, so they run on a QCoreApplication and work without a display.
QTEST_GUILESS_MAIN(NewStationTest)
#include "tst_NewStation.moc"
