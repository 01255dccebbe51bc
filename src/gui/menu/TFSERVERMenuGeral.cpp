/*
 * Supplies what sets the server's main window apart from the shared form: the Variant given to the
 * base constructor, and the server's own upgrade and backup dialogs, which the base handles as
 * plain QDialogs.
 */
#include "menu/TFSERVERMenuGeral.h"

#include "backup/TFMENU_BACKUP.h"
#include "schema/VersionUpgradeForm.h"

namespace qs {

TFSERVERMenuGeral::TFSERVERMenuGeral(const StationRoot& root, SchemaModule& schema,
                                     Prompter& prompter, Clock& clock, ProgramStarter& starter,
                                     QWidget* parent)
    : MenuGeralForm(Variant::server(), root, schema, prompter, clock, starter, parent) {}

QDialog* TFSERVERMenuGeral::createUpgradeForm(SchemaModule& schema, const QString& storedVersion,
                                              const QString& serverName, Clock& clock,
                                              Prompter& prompter, QWidget* parent) {
  return new TGERFVERSAOGERAL(schema, storedVersion, serverName, clock, prompter, parent);
}

QDialog* TFSERVERMenuGeral::createBackupForm(BackupSession& session, Prompter& prompter,
                                             QWidget* parent) {
  // `session` is a local of BotBackupClick, declared before the dialog's owner, so the dialog is
  // destroyed first and may use it until then.
  return new TFMENU_BACKUP(session, prompter, parent);
}

}  // namespace qs
