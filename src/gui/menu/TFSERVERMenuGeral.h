/*
 * Declares the server's main window, which adds no state and only fills in the base form's
 * factories.
 */
#pragma once

#include "menu/MenuGeralForm.h"

namespace qs {

// The main window of the server build.
class TFSERVERMenuGeral : public MenuGeralForm {
  Q_OBJECT

 public:
  TFSERVERMenuGeral(const StationRoot& root, SchemaModule& schema, Prompter& prompter, Clock& clock,
                    ProgramStarter& starter, QWidget* parent = nullptr);

 protected:
  // Both factories are pure in the base, so a call from its constructor would not reach these
  // overrides.
  QDialog* createUpgradeForm(SchemaModule& schema, const QString& storedVersion,
                             const QString& serverName, Clock& clock, Prompter& prompter,
                             QWidget* parent) override;
  QDialog* createBackupForm(BackupSession& session, Prompter& prompter, QWidget* parent) override;
};

}  // namespace qs
