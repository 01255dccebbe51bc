/*
 * Takes over what start-up found and builds the login, then the launch, on its connection.
 * openLogin() must have succeeded before prepareLaunch(), launchRequest() or backup(), which read
 * the login's company lists; the assertions check this in debug builds only.
 */
#include "session/MenuSession.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "launch/LaunchSequence.h"
#include "launch/ReportingProgramStarter.h"
#include "login/LoginSequence.h"
#include "schema/SchemaModule.h"
#include "update/ModuleUpdate.h"

namespace qs {

MenuSession::MenuSession(SchemaModule& schema, StartupFindings found)
    : schema_(schema),
      identity_(std::move(found.identity)),
      settings_(std::move(found.settings)),
      storedVersion_(std::move(found.storedVersion)),
      connection_(std::move(found.connection)) {
  if (connection_) schema_.setConnection(connection_.get());
}

MenuSession::~MenuSession() {
  // This body runs before the members are destroyed, so the schema module lets go while the
  // connection still exists. A connection it was given since from elsewhere is left alone.
  if (connection_ && schema_.connection() == connection_.get()) schema_.setConnection(nullptr);
}

LoginSequence& MenuSession::openLogin(bool serverBuild, QDate today) {
  Q_ASSERT(connection_);
  auto login = std::make_unique<LoginSequence>(*connection_, loginState_, serverBuild);
  // Opened through the local pointer: if this throws, login_ and the start-up date stay as they
  // were.
  login->openForLogin();
  login_ = std::move(login);
  loginState_.setStartupDate(today);
  return *login_;
}

LaunchSequence& MenuSession::prepareLaunch(const StationRoot& root, AliasProvisioner& aliases,
                                           Prompter& prompter, ProgramStarter& starter,
                                           CopyProgress* progress) {
  Q_ASSERT(login_ && !launch_);
  moduleStarter_ = std::make_unique<ReportingProgramStarter>(starter, prompter);
  // Step 4 refreshes the module's program from the server's share.
  update_ = std::make_unique<ModuleUpdate>(*connection_, identity_, root, prompter);
  update_->setProgress(progress);
  // The update step captures this and uses update_, which is declared before launch_ and so
  // outlives it.
  launch_ = std::make_unique<LaunchSequence>(
      Handover(*connection_, login_->companies(), identity_.computerName, loginState_.startupYear,
               prompter),
      CompanyAliases(aliases, *connection_), root, *moduleStarter_,
      [this](const Module& module) { return update_->FindVersaoServidor(module); });
  return *launch_;
}

BackupSession MenuSession::backup(const StationRoot& root) const {
  Q_ASSERT(login_ && connection_);
  return BackupSession(login_->companyList(), root, *connection_);
}

LaunchRequest MenuSession::launchRequest(const Module& module, const LaunchFields& fields) const {
  Q_ASSERT(login_);
  // The row is read at the time of the call, so a later move in the list needs a new request.
  return {module, fields, login_->companyList().currentRecord()};
}

}  // namespace qs
