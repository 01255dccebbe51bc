// The launch half of the main form: a click on a module button runs the
// launch sequence with that module's row of the catalogue and the login
// fields as they are at that moment.
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

#include "launch/LaunchSequence.h"
#include "launch/ReportingProgramStarter.h"
#include "login/LoginSequence.h"
#include "menu/MenuGeralForm.h"
#include "modules/ModuleCatalogue.h"
#include "station/StartupSequence.h"
#include "update/CopyProgressDialog.h"
#include "update/ModuleUpdate.h"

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

LaunchSequence& MenuGeralForm::launchSequence() {
  if (!launch_) {
    moduleStarter_ = std::make_unique<ReportingProgramStarter>(starter_, prompter_);
    // Step 4 refreshes the module's program from the server's share; a long
    // copy shows its progress in a dialog of this window.
    update_ = std::make_unique<ModuleUpdate>(*sequence_->connection(), sequence_->identity(), root_,
                                             state_, prompter_);
    if (!copyProgress_) copyProgress_ = new CopyProgressDialog(this);
    update_->setProgress(copyProgress_);
    launch_ = std::make_unique<LaunchSequence>(
        *login_, sequence_->identity().computerName, root_, aliases_, prompter_, *moduleStarter_,
        [this](const QString& updateCode) { return update_->FindVersaoServidor(updateCode); });
  }
  return *launch_;
}

void MenuGeralForm::launchModule(const Module& module) {
  guarded([&] {
    if (!login_) return;  // start-up never reached the login
    launchSequence().run(
        module, {ui_.Edit_Utilizador->text(), ui_.Edit_Password->text(), ui_.Edit_Data->date()});
  });
}

}  // namespace qs
