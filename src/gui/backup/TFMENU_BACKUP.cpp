/*
 * Only picks the server variant and an object name; the screen's behaviour comes from BackupForm.
 */
#include "backup/TFMENU_BACKUP.h"

#include "platform/Variant.h"

namespace qs {

TFMENU_BACKUP::TFMENU_BACKUP(BackupSession& session, Prompter& prompter, QWidget* parent)
    : BackupForm(Variant::server(), session, prompter, parent) {
  setObjectName(QStringLiteral("FMENU_BACKUP"));
}

}  // namespace qs
