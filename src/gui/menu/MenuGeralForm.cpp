#include "menu/MenuGeralForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "alias/AliasFile.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "platform/Clock.h"
#include "platform/ErrorGuard.h"
#include "platform/Prompter.h"
#include "platform/WindowActivation.h"
#include "schema/SchemaModule.h"
#include "session/MenuSession.h"
#include "session/StartupSequence.h"
#include "widgets/PlainText.h"

namespace qs {

MenuGeralForm::MenuGeralForm(const Variant& variant, const StationRoot& root, SchemaModule& schema,
                             Prompter& prompter, Clock& clock, ProgramStarter& starter,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      variant_(variant),
      root_(root),
      schema_(schema),
      prompter_(prompter, *this),
      clock_(clock),
      starter_(starter),
      aliases_(AliasFile(root.aliasFile()), variant.aliasOperations) {
  setObjectName(variant.serverBuild ? QStringLiteral("FSERVERMenuGeral")
                                    : QStringLiteral("FMenuGeralPs"));
  setWindowTitle(variant.designCaption);
  setFixedSize(595, 499);
  ui_.build(this, variant_);
  // Until start-up puts its date there (and also when it never does), the
  // date field shows today's, never one of its own.
  ui_.Edit_Data->setDate(clock_.today());

  connect(ui_.BotTerminar, &QToolButton::clicked, this, &MenuGeralForm::BotTerminarClick);
  connect(ui_.BotData, &QToolButton::clicked, this, &MenuGeralForm::BotDataClick);
  connect(ui_.BotEmpresa, &QToolButton::clicked, this, &MenuGeralForm::ProcurarEmpresa1Click);
  connect(ui_.ProcurarEmpresa1, &QAction::triggered, this, &MenuGeralForm::ProcurarEmpresa1Click);
  connectModuleButtons();
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { focusMoved(now); });
  // Key preview: the form sees every key of its own window first.
  qApp->installEventFilter(this);
  connectBackupAndLink();
}

MenuGeralForm::~MenuGeralForm() {
  // QWidget's destructor moves the focus away from a child, and the focus
  // handler must not run on a form already half destroyed.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  qApp->removeEventFilter(this);
  releaseSession();
}

void MenuGeralForm::guarded(const std::function<void()>& handler) {
  runGuarded(prompter_, handler);
}

// ---- window ----------------------------------------------------------------

bool MenuGeralForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && activationGuard_ == 0)
    QMetaObject::invokeMethod(this, &MenuGeralForm::FormActivate, Qt::QueuedConnection);
  const bool handled = QWidget::event(event);
  // The window's update request paints what needs it and puts it on the
  // screen (the form itself, covered by its panels, gets no paint event).
  if (event->type() == QEvent::UpdateRequest && isVisible() && !firstFramePainted_) {
    firstFramePainted_ = true;
    QMetaObject::invokeMethod(this, &MenuGeralForm::FormActivate, Qt::QueuedConnection);
  }
  return handled;
}

void MenuGeralForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  askActivation(*this);
  // Start up from here as well in case no activation and no frame ever
  // arrive.
  QTimer::singleShot(kFirstFrameWaitMs, this, [this] {
    firstFrameWaitOver_ = true;
    FormActivate();
  });
}

void MenuGeralForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void MenuGeralForm::FormClose() {
  // Only the workstation keeps a session of its own to release.
  if (variant_.serverBuild) return;
  if (startupRunning_)
    closedDuringStartup_ = true;  // released once start-up has unwound
  else
    releaseSession();
}

void MenuGeralForm::releaseSession() {
  eventsEnabled_ = false;
  ui_.DBGrid1->setQuery(nullptr);  // it shows the session's company list
  session_.reset();
}

LoginSequence* MenuGeralForm::sessionLogin() const {
  return session_ ? session_->login() : nullptr;
}

bool MenuGeralForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == ui_.moduleButtons.front())
    return true;  // BotModuloBase never shows its hint
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    return FormKeyPress(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

bool MenuGeralForm::FormKeyPress(QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Shift+Enter is still a carriage return; Ctrl or Alt with it is not.
  if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
  focusNextChild();
  return true;
}

void MenuGeralForm::BotTerminarClick() {
  guarded([this] { close(); });
}

// ---- start-up ----------------------------------------------------------------

void MenuGeralForm::FormActivate() {
  if (activationGuard_ >= 1) return;
  // The login form on the screen first, then what may keep start-up busy.
  if (!firstFramePainted_ && !firstFrameWaitOver_) return;
  ++activationGuard_;  // before anything that could show a window
  startupRunning_ = true;
  {
    StartupSequence startup(variant_, root_, prompter_, *this, aliases_, schema_);
    bool goOn = false;
    const bool ran = runGuarded(prompter_, [&] { goOn = startup.run(); });
    // The session keeps what start-up found however far it got: a refusal
    // or an error leaves it without a login.
    session_ = std::make_unique<MenuSession>(schema_, startup.takeFindings());
    if (ran && goOn && !closedDuringStartup_ && !terminationRequested_)
      guarded([this] { finishStartup(); });
  }
  startupRunning_ = false;
  startupDone_ = true;
  if (closedDuringStartup_) releaseSession();
}

void MenuGeralForm::finishStartup() {
  // A database the login cannot read leaves the window without a login, as
  // one that cannot be reached does.
  LoginSequence& login = session_->openLogin(variant_.serverBuild, clock_.today());
  ui_.DBGrid1->setQuery(&login.companyList());
  ui_.Edit_Utilizador->clear();
  ui_.Edit_Password->clear();
  EnableEvents();
  ui_.Edit_Data->setDate(session_->startupDate());
  // Entering the user field is what empties the list and hides the buttons;
  // make sure it counts as an entry even if the field already had the focus.
  activeControl_ = nullptr;
  ui_.Edit_Utilizador->setFocus(Qt::OtherFocusReason);
  if (QApplication::focusWidget() == ui_.Edit_Utilizador) focusMoved(ui_.Edit_Utilizador);
  loginReady_ = true;
  emit loginStateReached();
}

void MenuGeralForm::showServerName(const QString& name) {
  // A name too long for the label loses its end, never its start, and the
  // label's tool tip shows it whole.
  QLabel* label = ui_.Label_ServerName;
  const QString shown =
      label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
  PlainText::show(label, shown);
  label->setToolTip(shown == name ? QString() : PlainText::toolTip(name));
}

void MenuGeralForm::setCaption(const QString& caption) { setWindowTitle(caption); }

void MenuGeralForm::closeMainForm() {
  refused_ = true;
  close();
}

void MenuGeralForm::terminateApplication() {
  refused_ = true;
  terminationRequested_ = true;
  // Queued, so that the handler that asked can unwind first.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MenuGeralForm::runSchemaUpgrade(const QString& storedVersion, const QString& serverName) {
  // The progress form's boxes are its own, over it.
  std::unique_ptr<QDialog> form(
      createUpgradeForm(schema_, storedVersion, serverName, clock_, prompter_.inner(), this));
  execTakingActivationBack(*form, *this);
}

}  // namespace qs
