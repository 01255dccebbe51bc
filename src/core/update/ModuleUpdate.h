#pragma once

#include <QString>
#include <memory>

#include "db/TableDef.h"
#include "launch/LaunchResult.h"
#include "station/StationIdentity.h"
#include "station/StationRoot.h"

namespace qs {

class CachedQuery;
class Connection;
class CopyProgress;
class Prompter;
class Query;
struct Module;

// The update of a module's executable before it is started: on a workstation,
// when the version installed on this computer (VERSAOLOCAL) differs from the
// one published (VERSAO), the published file is copied from the share into
// the programs folder and the new version recorded.
class ModuleUpdate {
 public:
  ModuleUpdate(Connection& connection, const StationIdentity& identity, const StationRoot& root,
               Prompter& prompter);
  ~ModuleUpdate();
  ModuleUpdate(const ModuleUpdate&) = delete;
  ModuleUpdate& operator=(const ModuleUpdate&) = delete;

  // Told about every copy (the menu's progress dialog); may be null.
  void setProgress(CopyProgress* progress) { progress_ = progress; }

  // The update step for `module`. Does nothing on a server station. The
  // installed version is current when it is the published text as
  // VERSAOLOCAL.VERSAO keeps it; where that column cuts the text, or may
  // have cut the installed one, the published DATAHORA must match the
  // installed one as well. Reports a program missing on the share with two
  // messages and records nothing; the launch goes on. Cancelled when the
  // user broke the copy off: nothing is shown and the version is not
  // recorded. Throws FileCopyError or DbError.
  [[nodiscard]] UpdateResult FindVersaoServidor(const Module& module);

  // The copy step: the module's file of the update table, appended to
  // `sourceFolder` with no separator, copied into the programs folder. Done
  // once it is copied; Stopped (the user has been told) when no such file
  // exists; Cancelled when the user broke the copy off, the program left as
  // it was.
  [[nodiscard]] StepResult CopiarFicheiro(const QString& sourceFolder, const Module& module);

  static QString missingProgramMessage();
  static QString failedUpdateMessage();

 private:
  // Learns once, before VERSAO is first opened, how much of a version text
  // VERSAOLOCAL.VERSAO really keeps, so that a version is written and
  // compared as the database stores it.
  void learnInstalledWidth();
  void refreshInstalledRows();
  bool locateInstalledRow(const QString& updateCode);
  // Whether the database holds this computer's row of `updateCode` now.
  bool installedRowStored(const QString& updateCode) const;

  Connection& connection_;
  StationIdentity identity_;
  StationRoot root_;
  Prompter& prompter_;
  CopyProgress* progress_ = nullptr;
  // VERSAOLOCAL with the width its VERSAO column has in the database (0:
  // any length); VERSAO's rows are cut to it.
  TableDef installedTable_;
  bool installedWidthKnown_ = false;
  std::unique_ptr<Query> versaoGeral_;
  std::unique_ptr<CachedQuery> versao_;
};

}  // namespace qs
