#include "DemoStationMaker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "DemoRows.h"
#include "alias/AliasFile.h"
#include "alias/AliasProvisioner.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "platform/Error.h"
#include "platform/RegularFile.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "station/CentralConnection.h"
#include "station/MenuSettings.h"

namespace qs {

namespace {

void makeFolder(const QString& path) {
  if (!QDir().mkpath(path))
    throw Error(Error::Category::Demo, QStringLiteral("Cannot create folder %1").arg(path));
}

void writeFile(const QString& path, const QByteArray& bytes) {
  makeFolder(QFileInfo(path).absolutePath());
  const QString error = RegularFile::save(path, bytes);
  if (!error.isEmpty())
    throw Error(Error::Category::Demo, QStringLiteral("Cannot write %1: %2").arg(path, error));
}

// A byte-for-byte copy that may be run: the demo module stands in for every
// module program.
void copyProgram(const QString& from, const QString& to) {
  makeFolder(QFileInfo(to).absolutePath());
  QFile::remove(to);
  QFile source(from);
  if (!source.copy(to))
    throw Error(Error::Category::Demo,
                QStringLiteral("Cannot copy %1 to %2: %3").arg(from, to, source.errorString()));
  QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                QFile::ExeOther);
}

}  // namespace

DemoStationMaker::DemoStationMaker(QString rootPath, QString moduleProgram)
    : root_(QFileInfo(rootPath).absoluteFilePath()), moduleProgram_(std::move(moduleProgram)) {}

void DemoStationMaker::make() {
  if (!QFileInfo(moduleProgram_).isFile())
    throw Error(Error::Category::Demo,
                QStringLiteral("No demo module program at %1").arg(moduleProgram_));
  // Before anything is written: a station in use keeps its files and settings.
  refuseAnExistingStation();
  writeStationFiles();
  writeSettings();
  writeAliases();
  createDatabase();
  installModules();
  publishModules();
  writeBackupScript();
}

void DemoStationMaker::writeStationFiles() const {
  const QByteArray crlf("\r\n");
  writeFile(root_.computerNameFile(), QByteArray(kComputerName) + crlf);
  // Workstation ("P") whose central database lives on DEMOSRV.
  writeFile(root_.stationTypeFile(), QByteArray("P") + kServerName + crlf);
  writeFile(root_.backupCommandsFile(), backupCommands().toUtf8());
}

void DemoStationMaker::writeSettings() const {
  writeFile(root_.settingsFile(),
            "; Settings of the menu on this station.\n"
            "; Engine: sqlite (a file below DataFolder), postgresql or sqlserver.\n"
            "[Database]\n"
            "Engine=sqlite\n"
            "DataFolder=Dados\n");
}

void DemoStationMaker::writeAliases() const {
  // The menu writes this alias again at every start from TipoComputador.txt;
  // the maker needs it first to reach the database it makes.
  AliasProvisioner aliases(AliasFile(root_.aliasFile()), true);
  aliases.createAliasNameQvxGeral(QString::fromLatin1(kServerName));
}

void DemoStationMaker::installModules() const {
  for (const Module& module : ModuleCatalogue::all())
    copyProgram(moduleProgram_,
                QDir(root_.moduleFolder(module.folder)).filePath(module.startedFile));
}

void DemoStationMaker::publishModules() const {
  const QString share = root_.resolve(QString::fromLatin1(kShare));
  makeFolder(share);
  for (const Module& module : ModuleCatalogue::all()) {
    // One published row names a file the share lacks, so that its button
    // shows the update's failure messages and starts the module all the same.
    if (module.updateCode == DemoRows::kUnpublishedCode) continue;
    copyProgram(moduleProgram_, QDir(share).filePath(module.copiedFile));
  }
}

QString DemoStationMaker::backupFolder() const {
  return root_.resolve(QString::fromLatin1(kBackupFolder));
}

QString DemoStationMaker::backupCommands() const {
  // Named below the root, not by the path it was made at: scripts/demo makes
  // the station aside and moves it into place.
  const QString copy = QDir::toNativeSeparators(QString::fromLatin1(kBackupFolder) +
                                                QString::fromLatin1(kCentralAliasName) +
                                                QStringLiteral("-<data>-<hora>.sqlite"));
  return QStringLiteral(
             "Cópias de segurança do servidor DEMOSRV\r\n"
             "\r\n"
             "Nesta demonstração, \"Executar Cópia\" copia a base de dados central para\r\n"
             "  %1, na raiz do posto\r\n"
             "\r\n"
             "Num servidor SQL Server, o script de cópia seria, por exemplo:\r\n"
             "1. Base de dados central: BACKUP DATABASE %2 TO DISK = "
             "'D:\\Copias\\%2.bak' WITH INIT\r\n"
             "2. Empresas: BACKUP DATABASE CONT0001 TO DISK = 'D:\\Copias\\CONT0001.bak' WITH "
             "INIT\r\n"
             "3. Guardar a pasta D:\\Copias num disco externo no fim de cada semana.\r\n")
      .arg(copy, QString::fromLatin1(kCentralAliasName));
}

void DemoStationMaker::writeBackupScript() const {
  // A whole copy of the central SQLite database, named after the moment it
  // was made (to the millisecond), so that every press makes a new one:
  // VACUUM INTO refuses a file that is already there. The copy's folder is
  // found from the database's own file (<root>/Dados/DEMOSRV/), so the
  // script holds no path of the station's and goes wherever the station
  // goes. VACUUM cannot read the file's name while it runs: a temporary
  // table holds it.
  makeFolder(backupFolder());
  const QString fromDatabase =
      QDir(QFileInfo(databaseFile()).absolutePath()).relativeFilePath(backupFolder());
  writeFile(
      root_.resolve(QString::fromLatin1(kBackupScript)),
      QStringLiteral("-- Cópia da base de dados central da demonstração, em %1 da raiz do posto.\n"
                     "DROP TABLE IF EXISTS temp.qs_copia;\n"
                     "CREATE TEMP TABLE qs_copia AS SELECT rtrim(file, replace(replace(file, '\\', "
                     "''), '/', '')) AS pasta FROM pragma_database_list WHERE name = 'main';\n"
                     "VACUUM INTO (SELECT pasta FROM temp.qs_copia) || '%2/%3-' || "
                     "strftime('%Y%m%d-%H%M%f', 'now', 'localtime') || '.sqlite';\n"
                     "DROP TABLE temp.qs_copia;\n")
          .arg(QString::fromLatin1(kBackupFolder), fromDatabase,
               QString::fromLatin1(kCentralAliasName))
          .toUtf8());
}

QString DemoStationMaker::databaseFile() const {
  const MenuSettings settings = MenuSettings::load(root_.settingsFile());
  return QDir(root_.resolve(settings.dataFolder))
      .filePath(QStringLiteral("%1/%2.sqlite")
                    .arg(QString::fromLatin1(kServerName), QString::fromLatin1(kCentralAliasName)));
}

void DemoStationMaker::refuseAnExistingStation() const {
  // Where the station's own Menu.ini puts its database, before ours replaces it.
  if (QFileInfo::exists(databaseFile()))
    throw Error(Error::Category::Demo,
                QStringLiteral("%1 already holds a central database").arg(root_.path()));
}

void DemoStationMaker::createDatabase() const {
  refuseAnExistingStation();
  // The engine opens existing files only, so that a wrong server name never
  // makes an empty database: the maker makes the empty file itself, for its
  // owner alone (it holds the users' passwords; SQLite gives its log files
  // the same mode).
  makeFolder(QFileInfo(databaseFile()).absolutePath());
  QFile database(databaseFile());
  if (!database.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw Error(Error::Category::Demo,
                QStringLiteral("Cannot write %1: %2").arg(databaseFile(), database.errorString()));
  database.close();
  auto connection = openCentral(root_);
  DemoRows::create(*connection);
}

std::unique_ptr<Connection> DemoStationMaker::openCentral(const StationRoot& root) {
  // SQLite asks for no login.
  return CentralConnection::open(root, MenuSettings::load(root.settingsFile()), {}, {});
}

void DemoStationMaker::publish(const StationRoot& root, const QString& updateCode,
                               const QString& version, const QString& program) {
  const Module* module = ModuleCatalogue::byUpdateCode(updateCode);
  if (!module)
    throw Error(Error::Category::Demo,
                QStringLiteral("No module has the update code %1").arg(updateCode));
  const int width = central::versao().column(QStringLiteral("VERSAO"))->width;
  if (version.isEmpty() || version.size() > width)
    throw Error(Error::Category::Demo,
                QStringLiteral("A version is 1 to %1 characters: %2").arg(width).arg(version));
  if (!QFileInfo(program).isFile())
    throw Error(Error::Category::Demo, QStringLiteral("No program at %1").arg(program));
  auto connection = openCentral(root);
  // The file first: a workstation that reads the new version finds it there.
  copyProgram(program,
              QDir(root.resolve(QString::fromLatin1(kShare))).filePath(module->copiedFile));
  connection->execute(
      QStringLiteral("UPDATE VERSAO SET VERSAO = :Versao, DATAHORA = :At WHERE DESC_PROG = :Code"),
      {{"Versao", version}, {"At", QDateTime::currentDateTime()}, {"Code", updateCode}});
}

void DemoStationMaker::holdVersionRow(const StationRoot& root, int seconds) {
  auto connection = openCentral(root);
  Transaction transaction(*connection);
  connection->execute(QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO"));
  QThread::sleep(seconds);
  // Rolled back: the row is only held, never changed.
}

QStringList DemoStationMaker::versions(const StationRoot& root) {
  auto connection = openCentral(root);
  Query published(*connection, QString::fromLatin1(central::kVersaoGeralSelect),
                  &central::versao());
  published.open();
  Query installed(*connection, QString::fromLatin1(central::kVersaoLocalSelect),
                  &central::versaolocal());
  installed.setParam(QStringLiteral("XCompStr"), QString::fromLatin1(kComputerName));
  installed.open();
  const auto shown = [](Query& rows, bool found) {
    if (!found) return QStringLiteral("-");
    const QString version = rows.text("VERSAO");
    return version.isEmpty() ? QStringLiteral("(empty)") : version;
  };
  QStringList lines;
  for (const Module& module : ModuleCatalogue::all()) {
    const QString publishedVersion =
        shown(published, published.locate({"DESC_PROG"}, {module.updateCode}));
    const QString installedVersion =
        shown(installed, installed.locate({"COMP_NAME", "DESC_PROG"},
                                          {QString::fromLatin1(kComputerName), module.updateCode}));
    lines << QStringLiteral("%1 %2: published %3, installed on %4 %5")
                 .arg(module.updateCode, module.copiedFile, publishedVersion,
                      QString::fromLatin1(kComputerName), installedVersion);
  }
  return lines;
}

bool DemoStationMaker::grantBackup(const StationRoot& root) {
  auto connection = openCentral(root);
  return DemoRows::grantBackup(*connection);
}

}  // namespace qs
