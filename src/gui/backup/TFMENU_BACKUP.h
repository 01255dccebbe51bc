#pragma once

#include "backup/BackupForm.h"

namespace qs {

// The backup screen of the server build.
class TFMENU_BACKUP : public BackupForm {
  Q_OBJECT

 public:
  TFMENU_BACKUP(BackupSession& session, Prompter& prompter, QWidget* parent = nullptr);
};

}  // namespace qs
