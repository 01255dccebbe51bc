/*
 * Builds a session in stages, each resting on the one before. The opened connection is kept and
 * lent to the schema module, the login is opened on it, and the launch is made over that login.
 * The later stages assert this order.
 */
#include "session/MenuSession.h"

#include "db/Connection.h"
#include "launch/LaunchSequence.h"
#include "launch/ReportingProgramStarter.h"
#include "login/LoginSequence.h"
#include "schema/SchemaModule.h"
#include "update/ModuleUpdate.h"

namespace qs {

MenuSession::MenuSession(SchemaModule& schema) : schema_(schema) {}

MenuSession::~MenuSession() {
  // Runs before the members are destroyed, so the schema module lets go while the connection still
  // exists; a connection it was given from elsewhere is left alone.
  if (schema_.connection() == connection_.get()) schema_.setConnection(nullptr);
}

void MenuSession::keepConnection(std::unique_ptr<Connection> connection) {
  connection_ = std::move(connection);
  schema_.setConnection(connection_.get());
}

LoginSequence& MenuSession::openLogin(bool serverBuild) {
  Q_ASSERT(connection_);
  auto login = std::make_unique<LoginSequence>(*connection_, loginState_, serverBuild);
  // Opened while still a local: if this throws, login_ is not touched.
  login->openForLogin();
  login_ = std::move(login);
  return *login_;
}

LaunchSequence& MenuSession::prepareLaunch(const StationRoot& root, AliasProvisioner& aliases,
                                           Prompter& prompter, ProgramStarter& starter,
                                           CopyProgress* progress) {
  Q_ASSERT(login_ && !launch_);
  moduleStarter_ = std::make_unique<ReportingProgramStarter>(starter, prompter);
  // Step 4 refreshes the module's program from the server's share.
  update_ = std::make_unique<ModuleUpdate>(*connection_, identity_, root, loginState_, prompter);
  update_->setProgress(progress);
  // The lambda looks up update_ when called; launch_ is declared after it and so is destroyed
  // first.
  launch_ = std::make_unique<LaunchSequence>(
      *login_, identity_.computerName, root, aliases, prompter, *moduleStarter_,
      [this](const QString& updateCode) { return update_->FindVersaoServidor(updateCode); });
  return *launch_;
}

}  // namespace qs
