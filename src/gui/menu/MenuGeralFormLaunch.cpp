// The launch half of the main form: a click on a module button runs the
// launch sequence with that module's row of the catalogue and the login
// fields as they are at that moment.
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include "launch/LaunchSequence.h"
#include "log/LogCategories.h"
#include "menu/MenuGeralForm.h"
#include "modules/ModuleCatalogue.h"
#include "session/MenuSession.h"
#include "update/CopyProgressDialog.h"

namespace qs {

// The buttons stand in the catalogue's layout order; each click runs the
// launch with its own row.
void MenuGeralForm::connectModuleButtons() {
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  Q_ASSERT(modules.size() == ui_.moduleButtons.size());
  for (int i = 0; i < modules.size(); ++i) {
    const Module* module = modules[i];
    connect(ui_.moduleButtons[i], &QToolButton::clicked, this,
            [this, module] { launchModule(*module); });
  }
}

// Made at the first module click of a session. Step 4 refreshes the module's
// program from the server's share; a long copy shows its progress in a
// dialog of this window.
LaunchSequence& MenuGeralForm::launchSequence() {
  if (LaunchSequence* launch = session_->launch()) return *launch;
  if (!copyProgress_) copyProgress_ = new CopyProgressDialog(this);
  return session_->prepareLaunch(root_, aliases_, prompter_, starter_, copyProgress_);
}

void MenuGeralForm::launchModule(const Module& module) {
  guarded([&] {
    if (!sessionLogin()) {
      // Start-up never reached the login: its buttons are hidden, but a
      // script may still click one.
      qCInfo(lcLaunch).noquote() << module.word
                                 << "não iniciado: o arranque não chegou ao início de sessão";
      return;
    }
    launchSequence().run(session_->launchRequest(
        module, {ui_.Edit_Utilizador->text(), ui_.Edit_Password->text(), ui_.Edit_Data->date()}));
  });
}

}  // namespace qs
