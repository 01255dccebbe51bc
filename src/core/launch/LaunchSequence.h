#pragma once

#include <QString>
#include <functional>

#include "alias/CompanyAliases.h"
#include "launch/Handover.h"
#include "launch/LaunchFields.h"
#include "launch/LaunchResult.h"
#include "station/StationRoot.h"

namespace qs {

class AliasProvisioner;
class LoginSequence;
class ProgramStarter;
class Prompter;
struct LoginState;
struct Module;

// What a click on a module button does: names the module, refreshes its
// program, writes the handover record and starts the program from the
// module's folder without arguments, not waiting for it. Nothing after a
// step that stopped or was cancelled; a DbError or an alias Error of any step
// escapes for the caller's error guard, and no later step runs.
class LaunchSequence {
 public:
  // The update of a module's program from the server's share, given its
  // update code. What it answers decides whether the launch goes on, not
  // what it leaves in the launch failure flag. Empty: no update.
  using UpdateStep = std::function<StepResult(const QString& updateCode)>;

  LaunchSequence(LoginSequence& login, const QString& computerName, const StationRoot& root,
                 AliasProvisioner& provisioner, Prompter& prompter, ProgramStarter& starter,
                 UpdateStep update = {});

  // Steps 1 to 7 for `module`, with the login fields as they are now.
  // Started when the starter started the module; Stopped when it could not
  // (it has said why) or a step stopped the launch; Cancelled when the user
  // broke a step off.
  LaunchResult run(const Module& module, const LaunchFields& fields);

  CompanyAliases& aliases() { return aliases_; }
  Handover& handover() { return handover_; }

 private:
  // The steps of run(), which logs what they came to.
  LaunchResult runSteps(const Module& module, const LaunchFields& fields);

  LoginState& state_;
  StationRoot root_;
  ProgramStarter& starter_;
  UpdateStep update_;
  CompanyAliases aliases_;
  Handover handover_;
};

}  // namespace qs
