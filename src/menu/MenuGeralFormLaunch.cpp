// The launch half of the main form: a click on a module button runs the
// launch sequence with that module's row of the catalogue and the login
// fields as they are at that moment.
#include <QDateEdit>
#include <QLineEdit>
#include <QMetaMethod>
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

void MenuGeralForm::connectModuleButtons() {
  const QMetaMethod clicked = QMetaMethod::fromSignal(&QToolButton::clicked);
  for (QToolButton* button : ui_.moduleButtons) {
    const Module* module = ModuleCatalogue::byButton(button->objectName());
    const QByteArray handler = module->clickHandler().toLatin1() + "()";
    const int slot = metaObject()->indexOfSlot(handler.constData());
    Q_ASSERT_X(slot >= 0, "connectModuleButtons", handler.constData());
    connect(button, clicked, this, metaObject()->method(slot));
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
        [this](const QString& updateCode) { update_->FindVersaoServidor(updateCode); });
  }
  return *launch_;
}

void MenuGeralForm::launchModule(const QString& button) {
  guarded([&] {
    if (!login_) return;  // start-up never reached the login
    const Module* module = ModuleCatalogue::byButton(button);
    launchSequence().run(
        *module, {ui_.Edit_Utilizador->text(), ui_.Edit_Password->text(), ui_.Edit_Data->date()});
  });
}

// Each handler names its own button; the catalogue gives the rest of its row.
#define QS_MODULE_CLICK(button) \
  void MenuGeralForm::button##Click() { launchModule(QStringLiteral(#button)); }

QS_MODULE_CLICK(BotModuloBase)
QS_MODULE_CLICK(BotContab)
QS_MODULE_CLICK(BotImobilizado)
QS_MODULE_CLICK(BotFacturacao)
QS_MODULE_CLICK(BotCCorrentes)
QS_MODULE_CLICK(BotEncomendas)
QS_MODULE_CLICK(BotStocks)
QS_MODULE_CLICK(BotSalarios)
QS_MODULE_CLICK(BotTxtEtiquetas)
QS_MODULE_CLICK(BotLitografias)
QS_MODULE_CLICK(BotReport)
QS_MODULE_CLICK(BotTextil)
QS_MODULE_CLICK(BotCartao)
QS_MODULE_CLICK(BotConfex)
QS_MODULE_CLICK(BotCortantes)
QS_MODULE_CLICK(BotGestVendas)
QS_MODULE_CLICK(BotEstamparias)
QS_MODULE_CLICK(BotManutPrev)
QS_MODULE_CLICK(BotPos)
QS_MODULE_CLICK(BotGraficas)
QS_MODULE_CLICK(BotDisplays)
QS_MODULE_CLICK(BotCachecois)

#undef QS_MODULE_CLICK

}  // namespace qs
