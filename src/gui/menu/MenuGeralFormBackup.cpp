// The backup half of the main form: the backup button's screen and the logo's
// link to the maker's web page.
#include <QDialog>
#include <QToolButton>
#include <memory>

#include "backup/BackupSession.h"
#include "login/LoginSequence.h"
#include "menu/MenuGeralForm.h"
#include "platform/Prompter.h"
#include "platform/WindowActivation.h"
#include "session/MenuSession.h"
#include "station/MenuSettings.h"
#include "weblink/WebLink.h"
#include "widgets/PictureLink.h"

namespace qs {

void MenuGeralForm::connectBackupAndLink() {
  connect(ui_.BotBackup, &QToolButton::clicked, this, &MenuGeralForm::BotBackupClick);
  connect(ui_.Image7, &PictureLink::clicked, this, &MenuGeralForm::LabelWebPageClick);
}

void MenuGeralForm::BotBackupClick() {
  guarded([this] {
    if (!sessionLogin()) return;  // no session, so no company and no button
    BackupSession backup = session_->backup(root_);
    const QString path = backup.storedPath();
    if (!backup.scriptFile(path)) {
      prompter_.beep();
      prompter_.message(BackupSession::missingScriptMessage(path));
      return;
    }
    // The screen's boxes are its own, over it.
    std::unique_ptr<QDialog> screen(createBackupForm(backup, prompter_.inner(), this));
    execTakingActivationBack(*screen, *this);
  });
}

void MenuGeralForm::LabelWebPageClick() {
  // Read at every click: nothing is remembered between clicks, and the link
  // does not depend on the login.
  guarded([this] {
    const MenuSettings settings = MenuSettings::load(root_.settingsFile());
    WebLink(settings.webAddress, settings.webBrowser).open(starter_, prompter_);
  });
}

}  // namespace qs
