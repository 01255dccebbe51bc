#pragma once

#include <QString>
#include <memory>

#include "backup/BackupSession.h"
#include "launch/LaunchRequest.h"
#include "login/LoginState.h"
#include "session/StartupFindings.h"
#include "station/MenuSettings.h"
#include "station/StationIdentity.h"

namespace qs {

class AliasProvisioner;
class Connection;
class CopyProgress;
class LaunchSequence;
class LoginSequence;
class ModuleUpdate;
class ProgramStarter;
class Prompter;
class ReportingProgramStarter;
class SchemaModule;
class StationRoot;

// One session of the main window, from its start-up until it is released:
// the station as start-up found it, the central connection, the login state,
// and the queries and the launch built on the connection. It is made from
// what start-up found (StartupSequence), however far that got, and owns it
// from then on. Whatever works on the connection is declared after it, so
// that it is destroyed first.
class MenuSession {
 public:
  // `schema` works on the central connection while the session holds it and
  // is let go of it when the session ends; it outlives the session.
  MenuSession(SchemaModule& schema, StartupFindings found);
  ~MenuSession();
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;

  const StationIdentity& identity() const { return identity_; }
  const MenuSettings& settings() const { return settings_; }
  QString storedVersion() const { return storedVersion_; }
  // The central connection once start-up has opened it; else null.
  Connection* connection() const { return connection_.get(); }
  LoginState& loginState() { return loginState_; }
  // The company list and EMPRESAS once openLogin() has opened them; else null.
  LoginSequence* login() const { return login_.get(); }
  // The launch of the module buttons once prepareLaunch() has made it; else
  // null.
  LaunchSequence* launch() const { return launch_.get(); }

  // Start-up's last steps on the open connection: the company list for the
  // empty user and EMPRESAS, and `today` kept as the start-up date. Kept
  // only once both are open: a database they cannot read leaves the session
  // without a login. Throws DbError.
  LoginSequence& openLogin(bool serverBuild, QDate today);
  // The date of the first activation, which the date button puts back.
  QDate startupDate() const { return loginState_.startupDate; }
  // Makes the launch of the module buttons over the open login, with its
  // update step, which tells `progress` (may be null) about long copies.
  // Everything given outlives the session.
  LaunchSequence& prepareLaunch(const StationRoot& root, AliasProvisioner& aliases,
                                Prompter& prompter, ProgramStarter& starter,
                                CopyProgress* progress);
  // What a click on `module`'s button hands to the launch: the module, the
  // login fields as they are now and the company list's current row.
  LaunchRequest launchRequest(const Module& module, const LaunchFields& fields) const;
  // What the backup screen works with: the company list's current company
  // and the central connection. Only once openLogin() has opened the list.
  BackupSession backup(const StationRoot& root) const;

 private:
  SchemaModule& schema_;
  StationIdentity identity_;
  MenuSettings settings_;
  QString storedVersion_;
  LoginState loginState_;
  std::unique_ptr<Connection> connection_;
  // Built on the connection and the login state, each on those above it.
  std::unique_ptr<LoginSequence> login_;
  std::unique_ptr<ModuleUpdate> update_;
  std::unique_ptr<ReportingProgramStarter> moduleStarter_;
  std::unique_ptr<LaunchSequence> launch_;
};

}  // namespace qs
