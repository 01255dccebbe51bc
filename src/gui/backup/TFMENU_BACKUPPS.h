#pragma once

#include "backup/BackupForm.h"

namespace qs {

// The backup screen of the workstation build.
class TFMENU_BACKUPPS : public BackupForm {
  Q_OBJECT

 public:
  TFMENU_BACKUPPS(BackupSession& session, Prompter& prompter, QWidget* parent = nullptr);
};

}  // namespace qs
