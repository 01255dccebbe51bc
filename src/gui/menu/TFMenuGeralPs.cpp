/*
 * Supplies what sets the workstation's main window apart from the shared form: the Variant given
 * to the base constructor, and the concrete dialogs that the base obtains through its two factory
 * methods.
 */
#include "menu/TFMenuGeralPs.h"

#include "backup/TFMENU_BACKUPPS.h"
#include "schema/VersionUpgradeForm.h"

namespace qs {

TFMenuGeralPs::TFMenuGeralPs(const StationRoot& root, SchemaModule& schema, Prompter& prompter,
                             Clock& clock, ProgramStarter& starter, QWidget* parent)
    : MenuGeralForm(Variant::workstation(), root, schema, prompter, clock, starter, parent) {}

QDialog* TFMenuGeralPs::createUpgradeForm(SchemaModule& schema, const QString& storedVersion,
                                          const QString& serverName, Clock& clock,
                                          Prompter& prompter, QWidget* parent) {
  return new TGERFVERSAOPS(schema, storedVersion, serverName, clock, prompter, parent);
}

QDialog* TFMenuGeralPs::createBackupForm(BackupSession& session, Prompter& prompter,
                                         QWidget* parent) {
  // BotBackupClick keeps the result in a unique_ptr; deleting it there also removes it from
  // `parent`, so it is not deleted twice.
  return new TFMENU_BACKUPPS(session, prompter, parent);
}

}  // namespace qs
