#include "launch/LaunchSequence.h"

#include <QDir>

#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ProgramStarter.h"

namespace qs {

LaunchSequence::LaunchSequence(LoginSequence& login, const QString& computerName,
                               const StationRoot& root, AliasProvisioner& provisioner,
                               Prompter& prompter, ProgramStarter& starter, UpdateStep update)
    : state_(login.state()),
      root_(root),
      starter_(starter),
      update_(std::move(update)),
      aliases_(provisioner, login.companies(), login.companyList()),
      handover_(login, computerName, aliases_, prompter) {}

namespace {

// How a launch ends at a step that did not answer Done.
LaunchResult endedBy(StepResult step) {
  return step == StepResult::Cancelled ? LaunchResult::Cancelled : LaunchResult::Stopped;
}

}  // namespace

LaunchResult LaunchSequence::run(const Module& module, const LaunchFields& fields) {
  DiagnosticLog::keepOut(fields.password);
  // One arg() for all: a % in the user's text is not taken for a place.
  qCInfo(lcLaunch).noquote()
      << QStringLiteral("%1 (%2): aplicação %3, utilizador %4, empresa %5, ano %6")
             .arg(module.word, module.clickHandler(), module.applicationKey, fields.user.toUpper(),
                  QString::number(state_.currentCompanyNumber),
                  QString::number(fields.workingDate.year()));
  const LaunchResult result = runSteps(module, fields);
  // A start is logged by the starter with the process; a step that stopped
  // has logged why.
  if (result == LaunchResult::Stopped)
    qCInfo(lcLaunch).noquote() << module.word << "não iniciado";
  else if (result == LaunchResult::Cancelled)
    qCInfo(lcLaunch).noquote() << module.word << "não iniciado: cancelado pelo utilizador";
  return result;
}

LaunchResult LaunchSequence::runSteps(const Module& module, const LaunchFields& fields) {
  if (module.earlyAliases) aliases_.createEarlyAliases();
  state_.applicationKey = module.applicationKey;
  state_.updateCode = module.updateCode;
  if (update_) {
    const StepResult updated = update_(state_.updateCode);
    if (updated != StepResult::Done) return endedBy(updated);
  }
  const StepResult handedOver = handover_.GravaParamUtil(fields);
  if (handedOver != StepResult::Done) return endedBy(handedOver);
  // The module finds the station the menu works on, also one that --root
  // named; nothing else of the menu's environment changes for it.
  StartEnvironment environment;
  environment.values.insert(QString::fromLatin1(StationRoot::kEnvironmentVariable),
                            QDir::toNativeSeparators(root_.path()));
  return starter_.start(root_.moduleFolder(module.folder), module.startedFile, {}, environment)
             ? LaunchResult::Started
             : LaunchResult::Stopped;
}

}  // namespace qs
