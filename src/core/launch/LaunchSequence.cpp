#include "launch/LaunchSequence.h"

#include <QDir>

#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "log/SecretGuard.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ProgramStarter.h"

namespace qs {

namespace {

const QString kEmpNro = QStringLiteral("EMPNRO");

// How a launch ends at a step that did not answer Done.
LaunchResult endedBy(StepResult step) {
  return step == StepResult::Cancelled ? LaunchResult::Cancelled : LaunchResult::Stopped;
}

}  // namespace

LaunchSequence::LaunchSequence(Handover handover, CompanyAliases aliases, const StationRoot& root,
                               ProgramStarter& starter, UpdateStep update)
    : root_(root),
      starter_(starter),
      update_(std::move(update)),
      aliases_(std::move(aliases)),
      handover_(std::move(handover)) {}

LaunchResult LaunchSequence::run(const LaunchRequest& request) {
  const Module& module = request.module;
  const LaunchFields& fields = request.fields;
  SecretGuard::program().keepOut(fields.password);
  // One arg() for all: a % in the user's text is not taken for a place.
  qCInfo(lcLaunch).noquote() << QStringLiteral(
                                    "%1 (%2): aplicação %3, utilizador %4, empresa %5, ano %6")
                                    .arg(module.word, module.clickHandler(), module.applicationKey,
                                         fields.user.toUpper(),
                                         QString::number(request.companyNumber()),
                                         QString::number(fields.workingDate.year()));
  LaunchResult result = LaunchResult::Stopped;
  try {
    result = runSteps(request);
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

void LaunchSequence::createEarlyAliases() {
  if (!lastFound_ || !lastLaunched_ ||
      lastFound_->integer(kEmpNro) != lastLaunched_->integer(kEmpNro))
    return;
  lastFound_ = aliases_.write(aliases_.earlyPlan(*lastFound_, aliases_.serversOf(*lastLaunched_)));
}

LaunchResult LaunchSequence::runSteps(const LaunchRequest& request) {
  const Module& module = request.module;
  if (module.earlyAliases) createEarlyAliases();
  if (update_) {
    const StepResult updated = update_(module).step;
    if (updated != StepResult::Done) return endedBy(updated);
  }
  const HandoverResult found = handover_.prepare(request);
  if (!found.company.isEmpty()) lastFound_ = found.company;
  if (found.step != StepResult::Done) return endedBy(found.step);
  // Every alias of the launch is worked out and checked before anything is
  // written, then they are saved in one replacement of the alias file, and
  // only then the row: a refused alias leaves the alias file, the company
  // row and the handover as they were.
  const Record company = aliases_.write(aliases_.launchPlan(found.company, request.company));
  lastFound_ = company;
  handover_.GravaParamUtil(request, company);
  // What a later click's early aliases take, now that the launch is done.
  lastLaunched_ = company;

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
