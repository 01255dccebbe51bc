/*
 * Wires login, company list, update step and launch together without a window, so that a click is
 * a plain function call. choose sets the list's current record, and click launches a module for
 * whichever record is current at that moment.
 */
#include "LaunchBenchStation.h"

#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ErrorGuard.h"

namespace qs {

// Members are initialised in the order the header declares them: provisioner and update use root,
// and update uses prompter, so those two must stay declared earlier.
LaunchBenchStation::LaunchBenchStation(Connection& connection, const QString& rootPath,
                                       const QString& computerName, ProgramStarter& starter)
    : root(rootPath),
      provisioner(AliasFile(root.aliasFile()), true),
      login(connection, state, false),
      // A workstation: each click reads VERSAO and VERSAOLOCAL again.
      update(connection, {computerName, QStringLiteral("P"), QStringLiteral("SRVTESTE")}, root,
             prompter) {
  state.setStartupDate(QDate(2026, 12, 18));
  login.openForLogin();
  login.openCompanyListFor(QStringLiteral("ANA"));
  // The lambda captures this, so the station must stay at one address while launch is in use.
  launch = std::make_unique<LaunchSequence>(
      Handover(connection, login.companies(), computerName, state.startupYear, prompter),
      CompanyAliases(provisioner, connection), root, starter,
      [this](const Module& module) { return update.FindVersaoServidor(module); });
}

void LaunchBenchStation::choose(int company) {
  login.companyList().locate({QStringLiteral("EMPRESA")}, {company});
  login.companyChange(QStringLiteral("ANA"));
}

bool LaunchBenchStation::click(const QString& button, QDate workingDate) {
  // The name must be one the catalogue knows, as the result is dereferenced at once.
  const Module& module = *ModuleCatalogue::byButton(button);
  return runGuarded(prompter, [&] {
    launch->run({module,
                 {QStringLiteral("ANA"), QStringLiteral("SEGREDO"), workingDate},
                 login.companyList().currentRecord()});
  });
}

}  // namespace qs
