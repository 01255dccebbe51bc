#pragma once

#include <QString>
#include <functional>

#include "alias/CompanyAliases.h"
#include "launch/Handover.h"
#include "launch/LaunchFields.h"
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
// failed handover step; a DbError or an alias Error of any step escapes for the
// caller's error guard, and no later step runs.
class LaunchSequence {
 public:
  // The update of a module's program from the server's share, given its
  // update code. What it leaves in the launch failure flag does not decide:
  // the handover step's outcome does. Empty: no update.
  using UpdateStep = std::function<void(const QString& updateCode)>;

  LaunchSequence(LoginSequence& login, const QString& computerName, const StationRoot& root,
                 AliasProvisioner& provisioner, Prompter& prompter, ProgramStarter& starter,
                 UpdateStep update = {});

  // Steps 1 to 7 for `module`, with the login fields as they are now.
  // Returns what the starter answered; false when nothing was started.
  bool run(const Module& module, const LaunchFields& fields);

  CompanyAliases& aliases() { return aliases_; }
  Handover& handover() { return handover_; }

 private:
  LoginState& state_;
  StationRoot root_;
  ProgramStarter& starter_;
  UpdateStep update_;
  CompanyAliases aliases_;
  Handover handover_;
};

}  // namespace qs
