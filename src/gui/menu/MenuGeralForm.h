#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "alias/AliasProvisioner.h"
#include "menu/ActivatingPrompter.h"
#include "menu/MenuGeralControls.h"
#include "platform/Variant.h"
#include "session/StartupUi.h"
#include "station/StationRoot.h"

class QDialog;
class QKeyEvent;

namespace qs {

class BackupSession;
class Clock;
struct CompanyLayout;
class CopyProgressDialog;
class LaunchSequence;
class LoginSequence;
class MenuSession;
struct Module;
class ProgramStarter;
class SchemaModule;

// The main menu window: start-up at its first activation, the login fields,
// the company list and the module buttons. The two builds' windows are thin
// subclasses that differ in the Variant and in the progress form they create.
// Every handler runs inside the error guard, so no exception leaves it.
class MenuGeralForm : public QWidget, public StartupUi {
  Q_OBJECT

 public:
  MenuGeralForm(const Variant& variant, const StationRoot& root, SchemaModule& schema,
                Prompter& prompter, Clock& clock, ProgramStarter& starter,
                QWidget* parent = nullptr);
  ~MenuGeralForm() override;

  const Variant& variant() const { return variant_; }
  const MenuGeralControls& controls() const { return ui_; }
  // The session from the start-up at the first activation until the window
  // lets go of it (the workstation's when it closes); else null.
  MenuSession* session() const { return session_.get(); }
  // True once start-up has left the window in its login state.
  bool loginReady() const { return loginReady_; }
  // True once the start-up at the first activation has run, whatever it gave.
  bool startupDone() const { return startupDone_; }
  // True once something asked the program to end (failed access check...).
  bool terminationRequested() const { return terminationRequested_; }
  // What the program ends with: 0 after a session that reached the login;
  // kRefusedExitCode when start-up or the access check refused it, or the
  // login was never reached.
  static constexpr int kRefusedExitCode = 1;
  int exitCode() const { return refused_ || !loginReady_ ? kRefusedExitCode : 0; }

  // StartupUi
  void hideModuleButtons() override { BotoesInvisiveis(); }
  void showServerName(const QString& name) override;
  void setCaption(const QString& caption) override;
  void closeMainForm() override;
  void terminateApplication() override;
  void runSchemaUpgrade(const QString& storedVersion, const QString& serverName) override;

 public slots:
  void FormActivate();
  void BotTerminarClick();
  // The backup screen and the web link (MenuGeralFormBackup.cpp).
  void BotBackupClick();
  void LabelWebPageClick();
  void EnableEvents();
  void Edit_UtilizadorEnter();
  void Edit_UtilizadorExit();
  void Edit_PasswordEnter();
  void Edit_PasswordExit();
  void Edit_DataEnter();
  void Edit_DataExit();
  void BotDataClick();
  void ProcurarEmpresa1Click();
  void BotoesInvisiveis();
  void Edit_EmpNroChange();

 signals:
  // Start-up has finished and the focus is in the user field.
  void loginStateReached();

 protected:
  // The progress form of this build, owned by `parent`.
  virtual QDialog* createUpgradeForm(SchemaModule& schema, const QString& storedVersion,
                                     const QString& serverName, Clock& clock, Prompter& prompter,
                                     QWidget* parent) = 0;
  // The backup screen of this build, owned by `parent`.
  virtual QDialog* createBackupForm(BackupSession& session, Prompter& prompter,
                                    QWidget* parent) = 0;

  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FormKeyPress: true when the key was used and must go no further.
  bool FormKeyPress(QKeyEvent* key);
  void FormClose();
  void guarded(const std::function<void()>& handler);
  void connectBackupAndLink();
  void finishStartup();
  void focusMoved(QWidget* now);
  void fieldEntered(QWidget* control);
  void fieldLeft(QWidget* control);
  void applyLayout(const CompanyLayout& layout);
  // The access check of a login, once the list being filled has its first
  // row (or has ended without one); then not again until the next login.
  void checkAccessOnceListed();
  // The end of the list's fill: its error, if it failed, is shown.
  void companyListFilled();
  // The session's company list and EMPRESAS, once start-up has opened them;
  // else null.
  LoginSequence* sessionLogin() const;
  void releaseSession();
  // The module launch (MenuGeralFormLaunch.cpp): a click on a module's
  // button runs launchModule with its row of the catalogue.
  void connectModuleButtons();
  void launchModule(const Module& module);
  LaunchSequence& launchSequence();

  Variant variant_;
  StationRoot root_;
  SchemaModule& schema_;
  // The boxes of this window's handlers; each one gives the window back its
  // activation when it closes.
  ActivatingPrompter prompter_;
  Clock& clock_;
  ProgramStarter& starter_;
  AliasProvisioner aliases_;
  MenuGeralControls ui_;
  // The dialog of the launch's long copies, made at the first module click.
  CopyProgressDialog* copyProgress_ = nullptr;
  // After everything it is given, so that it goes first.
  std::unique_ptr<MenuSession> session_;

  quint16 activationGuard_ = 0;
  bool startupRunning_ = false;
  bool startupDone_ = false;
  bool closedDuringStartup_ = false;
  bool eventsEnabled_ = false;
  bool loginReady_ = false;
  bool terminationRequested_ = false;
  bool refused_ = false;
  bool shownOnce_ = false;
  bool accessCheckPending_ = false;  // left the user field, the list not yet there
  // Start-up waits for the window's first frame (a station's files, the
  // alias file's lock or the central database may keep it a while, and the
  // window would stay black), or for kFirstFrameWaitMs when none comes.
  static constexpr int kFirstFrameWaitMs = 500;
  bool firstFramePainted_ = false;
  bool firstFrameWaitOver_ = false;
  // The control the user last gave the focus to in this window. Focus that
  // leaves for another window (a message box, a popup) does not change it,
  // so enter and leave run only for moves inside the window.
  QPointer<QWidget> activeControl_;
};

}  // namespace qs
