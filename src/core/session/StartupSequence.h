#pragma once

#include <functional>

#include "platform/Prompter.h"
#include "platform/Variant.h"
#include "session/StartupFindings.h"
#include "session/StartupUi.h"
#include "station/CentralCredentials.h"
#include "station/StationIdentity.h"
#include "station/StationRoot.h"

namespace qs {

class AliasProvisioner;
class SchemaModule;

// The start-up of the main form up to the point where the company list is
// opened: station identity, central alias, central connection, ALTEREMP,
// version row and, when the stored schema is older, the upgrade form. What
// it reads and opens it keeps as its findings, which the caller takes once
// it has run, however far it got. The schema module is given the central
// connection as soon as it is open, for the upgrade, and let go of it when
// the findings go with the start-up.
class StartupSequence {
 public:
  StartupSequence(const Variant& variant, const StationRoot& root, Prompter& prompter,
                  StartupUi& ui, AliasProvisioner& aliases, SchemaModule& schema);
  ~StartupSequence();
  StartupSequence(const StartupSequence&) = delete;
  StartupSequence& operator=(const StartupSequence&) = delete;

  // What start-up has found so far.
  const StartupFindings& found() const { return found_; }
  // Hands the findings over, the connection with them; found() is then
  // empty.
  StartupFindings takeFindings();

  // Runs from reading the station files to the version comparison (the
  // upgrade form included). Returns true when start-up goes on to the login;
  // false when it stopped after telling the UI to close or terminate. A
  // DbError or an alias Error escapes for the caller's error guard.
  bool run();

  // The two halves of run(), for callers that need the station identity
  // without a database. identifyStation() reads the station files, has the
  // central alias re-created and sets the caption; it returns false when it
  // told the UI to close or terminate. openCentralDatabase() opens the
  // central connection, runs ALTEREMP and the version check, and shows the
  // upgrade form when the stored schema is older; it runs after
  // identifyStation(), which also reads Menu.ini. The findings hold the
  // identity, the settings, the connection and the stored version as far as
  // they were found.
  bool identifyStation();
  void openCentralDatabase();

  // The read-only twin of openCentralDatabase(), for a station check, after
  // identifyStation() with the alias writes held back: opens the central
  // connection read-only through the alias as start-up would have left it,
  // checks that ALTEREMP would find its columns and reads the stored version
  // without TESTACTUAL_VERSAO (a missing table or row reads as the "01.000"
  // it would write). Shows no upgrade form and changes nothing.
  void checkCentralDatabase();
  // After checkCentralDatabase(): EMPRESAS has no index by EMPNRO, which
  // start-up would make. Throws DbError.
  bool empresasKeyIndexMissing();
  // The stored schema is older than the menu: the upgrade form runs.
  bool upgradeDue() const;

  // Called after each line of the station-type file has been split and the
  // central alias re-created for it, with the identity as it stands then.
  using TypeLineObserver = std::function<void(const StationIdentity&)>;
  void setTypeLineObserver(TypeLineObserver observer) { typeLineObserver_ = std::move(observer); }

  // Where the central login comes from; the credential library unless a
  // test gives another. Kept by reference.
  void setCredentials(const CentralCredentials& credentials) { credentials_ = &credentials; }

 private:
  const Variant& variant_;
  const StationRoot& root_;
  Prompter& prompter_;
  StartupUi& ui_;
  AliasProvisioner& aliases_;
  SchemaModule& schema_;
  StartupFindings found_;
  // Parts of the findings, as start-up fills them in.
  StationIdentity& identity_ = found_.identity;
  MenuSettings& settings_ = found_.settings;
  TypeLineObserver typeLineObserver_;
  const CentralCredentials* credentials_ = &CentralCredentials::library();

  bool readComputerName();
  bool readStationType();
  // Stops start-up: `text` logged as a refusal and shown, then the main
  // form closed (or the application ended when `terminate`). Returns false,
  // for the caller to return.
  bool refuse(const QString& text, bool terminate = false);
  // Why a server name from the station-type file is refused; empty when it
  // is not.
  QString serverNameProblem(const QString& serverName) const;
  // Opens the central connection through the alias with the credentials;
  // empty credentials that the server refuses are explained.
  void connectCentral(bool readOnly);
  // ALTEREMP; a busy EMPRESAS is named in the error.
  void alterEmpresas();
  // The index of EMPRESAS by EMPNRO, made where the table has none. One
  // that cannot be made (a login without the right, a busy table) is said
  // in the log and start-up goes on: a click then only reads more.
  void ensureEmpresasKeyIndex();
  // What to write where the central alias is missing.
  QString missingCentralAlias() const;
};

}  // namespace qs
