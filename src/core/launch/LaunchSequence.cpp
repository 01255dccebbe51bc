#include "launch/LaunchSequence.h"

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

bool LaunchSequence::run(const Module& module, const LaunchFields& fields) {
  DiagnosticLog::keepOut(fields.password);
  // One arg() for all: a % in the user's text is not taken for a place.
  qCInfo(lcLaunch).noquote()
      << QStringLiteral("%1 (%2): aplicação %3, utilizador %4, empresa %5, ano %6")
             .arg(module.word, module.clickHandler(), module.applicationKey, fields.user.toUpper(),
                  QString::number(state_.currentCompanyNumber),
                  QString::number(fields.workingDate.year()));
  if (module.earlyAliases) aliases_.createEarlyAliases();
  state_.applicationKey = module.applicationKey;
  state_.updateCode = module.updateCode;
  if (update_) update_(state_.updateCode);
  if (!handover_.GravaParamUtil(fields)) {
    qCInfo(lcLaunch).noquote() << module.word
                               << "não iniciado: a actualização ou a passagem falhou";
    return false;
  }
  return starter_.start(root_.moduleFolder(module.folder), module.startedFile, {});
}

}  // namespace qs
