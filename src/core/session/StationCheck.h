#pragma once

#include <QStringList>

#include "alias/AliasProvisioner.h"
#include "platform/Prompter.h"
#include "platform/Variant.h"
#include "schema/SchemaModule.h"
#include "session/StartupSequence.h"
#include "session/StartupUi.h"
#include "station/StationRoot.h"

namespace qs {

// An administrator's check of a station without a window: the start-up of
// the main form from the station files to the version comparison, reporting
// what it finds instead of acting on it, and then whether what a start and
// a launch will do can be done: this user writing the alias file, the log
// and the programs folder, reading the update's share, the central login's
// rights (and the upgrade's, when one is due). It writes nothing: no alias,
// no ALTEREMP, no version row, no upgrade; the central connection is
// read-only. Every problem is reported, each with its fix.
class StationCheck : private Prompter, private StartupUi {
 public:
  StationCheck(const Variant& variant, const StationRoot& root);
  ~StationCheck() override;

  // True when the station could start up to the login and launch.
  bool run();
  // What was found, line by line, up to where the check stopped; a problem
  // is a line of its own that begins "Problema: ".
  QStringList report() const { return report_; }
  // Why the station could not start: what stopped start-up, else the first
  // problem; empty after a successful run.
  QString failure() const { return failure_; }

 private:
  // Prompter: start-up's messages are the reasons it stops.
  void beep() override {}
  void message(const QString& text) override { messages_ << text; }
  void error(const QString& text) override { messages_ << text; }
  bool question(const QString& text) override;
  // StartupUi: nothing to show; an ending is recorded by the messages.
  void hideModuleButtons() override {}
  void showServerName(const QString&) override {}
  void setCaption(const QString&) override {}
  void closeMainForm() override {}
  void terminateApplication() override {}
  void runSchemaUpgrade(const QString&, const QString&) override {}

  void reportLog();
  void reportIdentity();
  void reportEngine();
  void reportAccess();
  void reportAlias();
  void reportDatabase();
  void reportShares();
  void reportRights();
  void problem(const QString& text);

  const Variant& variant_;
  const StationRoot& root_;
  AliasProvisioner aliases_;
  SchemaModule schema_;
  StartupSequence startup_;
  QStringList messages_;
  QStringList report_;
  QStringList problems_;
  QString failure_;
};

}  // namespace qs
