#pragma once

#include <QString>
#include <memory>

#include <QStringList>

#include "DemoRows.h"
#include "station/StationRoot.h"

namespace qs {

class Connection;

// Makes a demo station root: station files, settings, the alias file, a
// central SQLite database at schema "01.000" with demo companies, users,
// rights, credentials and published versions, the demo module program under
// every module's file name, published copies on the share Partilha/ and a
// backup script that copies the central database into Copias/.
class DemoStationMaker {
 public:
  static constexpr auto kComputerName = "DEMO-PC";
  static constexpr auto kServerName = "DEMOSRV";
  static constexpr auto kShare = DemoRows::kShare;
  static constexpr auto kBackupScript = "Copias/backup.sql";
  // Where the backup script puts its copies of the central database.
  static constexpr auto kBackupFolder = "Copias/";

  // `moduleProgram`: the program copied under each module file name.
  DemoStationMaker(QString rootPath, QString moduleProgram);

  // Makes the whole station. Refuses a root that already holds a central
  // database. Throws a demo Error, a DbError or an alias Error.
  void make();

  // The schema upgrade sets COPIAS to 'N' and PATHCOPIAS to '' in every row;
  // this gives the sample users who have the backup screen it again. Returns false,
  // changing nothing, while the schema has no COPIAS column yet.
  static bool grantBackup(const StationRoot& root);

  // Publishes a new version of the module with `updateCode` as an
  // administrator would: `program` copied onto the share under the update's
  // file name, then VERSAO and DATAHORA of its published row set. Throws
  // a demo Error or a DbError.
  static void publish(const StationRoot& root, const QString& updateCode, const QString& version,
                      const QString& program);
  // One line per module: its update code and file, the version published
  // and the one installed on the demo computer.
  static QStringList versions(const StationRoot& root);
  // Holds the version row locked for `seconds`, as another station's
  // upgrade does, so that a menu started meanwhile shows how it waits.
  static void holdVersionRow(const StationRoot& root, int seconds);

  // The central database of a station made here, opened like the menu does.
  static std::unique_ptr<Connection> openCentral(const StationRoot& root);

 private:
  void writeStationFiles() const;
  void writeSettings() const;
  void writeAliases() const;
  void installModules() const;
  void publishModules() const;
  void writeBackupScript() const;
  QString backupFolder() const;
  // The text of the station's backup commands file.
  QString backupCommands() const;
  void createDatabase() const;
  // The central database file that Menu.ini of the root names.
  QString databaseFile() const;
  // Throws a demo Error when the root already holds a central database.
  void refuseAnExistingStation() const;

  StationRoot root_;
  QString moduleProgram_;
};

}  // namespace qs
