#pragma once

#include <QString>
#include <memory>

#include "RecordingPrompter.h"
#include "alias/AliasProvisioner.h"
#include "launch/LaunchSequence.h"
#include "login/LoginSequence.h"
#include "update/ModuleUpdate.h"

namespace qs {

class Connection;
class ProgramStarter;

// One workstation of the launch benchmarks, logged in as ANA on a central
// database holding the sample rows: the company list, EMPRESAS, the update
// step and the launch as the main form makes them, the alias file and the
// programs folder below `rootPath`, questions answered Yes. Nothing is shown;
// what would be shown is in `prompter`.
struct LaunchBenchStation {
  LaunchBenchStation(Connection& connection, const QString& rootPath, const QString& computerName,
                     ProgramStarter& starter);

  // Moves the company list to `company` as the user would.
  void choose(int company);
  // What a click on `button` runs; false when it ended with an error.
  bool click(const QString& button, QDate workingDate = QDate(2026, 12, 18));

  LoginState state;
  StationRoot root;
  RecordingPrompter prompter;
  AliasProvisioner provisioner;
  LoginSequence login;
  ModuleUpdate update;
  std::unique_ptr<LaunchSequence> launch;
};

}  // namespace qs
