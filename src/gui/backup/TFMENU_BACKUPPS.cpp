/*
 * Passes the workstation variant to BackupForm, which supplies the behaviour, and sets the object
 * name.
 */
#include "backup/TFMENU_BACKUPPS.h"

#include "platform/Variant.h"

namespace qs {

TFMENU_BACKUPPS::TFMENU_BACKUPPS(BackupSession& session, Prompter& prompter, QWidget* parent)
    : BackupForm(Variant::workstation(), session, prompter, parent) {
  setObjectName(QStringLiteral("FMENU_BACKUPPS"));
}

}  // namespace qs
