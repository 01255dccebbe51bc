#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "alias/CompanyAliases.h"
#include "db/Record.h"
#include "launch/Handover.h"
#include "launch/LaunchRequest.h"
#include "launch/LaunchResult.h"
#include "station/StationRoot.h"

namespace qs {

class ProgramStarter;
struct Module;

// What a click on a module button does: names the module, refreshes its
// program, writes the handover record and starts the program from the
// module's folder without arguments, not waiting for it. Each step is given
// the click's request and what the step before it came to; nothing after a
// step that stopped or was cancelled; a DbError or an alias Error of any step
// escapes for the caller's error guard, and no later step runs.
class LaunchSequence {
 public:
  // The update of a module's program from the server's share. Its step
  // decides whether the launch goes on, not what its copy came to. Empty:
  // no update.
  using UpdateStep = std::function<UpdateResult(const Module& module)>;

  LaunchSequence(Handover handover, CompanyAliases aliases, const StationRoot& root,
                 ProgramStarter& starter, UpdateStep update = {});

  // Steps 1 to 7 for the request. Started when the starter started the
  // module; Stopped when it could not (it has said why) or a step stopped
  // the launch; Cancelled when the user broke a step off.
  LaunchResult run(const LaunchRequest& request);

  Handover& handover() { return handover_; }

 private:
  // The steps of run(), which logs what they came to.
  LaunchResult runSteps(const LaunchRequest& request);
  // A graphics module's four company aliases, before anything else of its
  // click: only while the company the last handover step found is the one
  // whose server names the last completed launch left, otherwise they would
  // point that company's databases at another company's (or no) servers.
  void createEarlyAliases();

  StationRoot root_;
  ProgramStarter& starter_;
  UpdateStep update_;
  CompanyAliases aliases_;
  Handover handover_;
  // What one click leaves for the next, as values: the EMPRESAS row the
  // last handover step found (also when the user did not go on), and that
  // of the last launch that wrote its row, whose server names are held.
  std::optional<Record> lastFound_;
  std::optional<Record> lastLaunched_;
};

}  // namespace qs
