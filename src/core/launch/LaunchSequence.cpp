#include "launch/LaunchSequence.h"

#include <QDir>

#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "log/SecretGuard.h"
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
  SecretGuard::program().keepOut(fields.password);
  // One arg() for all: a % in the user's text is not taken for a place.
  qCInfo(lcLaunch).noquote()
      << QStringLiteral("%1 (%2): aplicação %3, utilizador %4, empresa %5, ano %6")
             .arg(module.word, module.clickHandler(), module.applicationKey, fields.user.toUpper(),
                  QString::number(state_.currentCompanyNumber),
                  QString::number(fields.workingDate.year()));
  LaunchResult result = LaunchResult::Stopped;
  try {
    result = runSteps(module, fields);
  } catch (const std::exception& e) {
    // The error guard shows the error and logs its class; the click's own
    // lines end here too.
    qCWarning(lcLaunch).noquote() << module.word << "não iniciado:" << QString::fromUtf8(e.what());
    throw;
  }
  // A start is logged with its process; a step that stopped has logged why.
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
  const QString folder = root_.moduleFolder(module.folder);
  if (!starter_.start(folder, module.startedFile, {}, environment)) return LaunchResult::Stopped;
  const qint64 pid = starter_.startedProcessId();
  qCInfo(lcLaunch).noquote() << QDir::toNativeSeparators(
                                    QDir(folder).filePath(module.startedFile)) +
                                    QStringLiteral(" iniciado") +
                                    (pid > 0 ? QStringLiteral(", pid %1").arg(pid) : QString());
  return LaunchResult::Started;
}

}  // namespace qs
