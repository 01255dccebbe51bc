// The login half of the main form: the field handlers, the company list and
// the module buttons.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "login/CompanyLayout.h"
#include "login/CompanyLookupDialog.h"
#include "login/LoginSequence.h"
#include "menu/MenuGeralForm.h"
#include "platform/ErrorGuard.h"
#include "platform/WindowActivation.h"
#include "session/MenuSession.h"
#include "widgets/PlainText.h"

namespace qs {

void MenuGeralForm::EnableEvents() {
  guarded([this] {
    if (!eventsEnabled_) {
      eventsEnabled_ = true;
      // The list's current row stands for the hidden company-number field:
      // any move, reopening or closing re-lays the buttons.
      Query& list = sessionLogin()->companyList();
      connect(&list, &Query::currentRowChanged, this, &MenuGeralForm::Edit_EmpNroChange);
      connect(&list, &Query::rowsReset, this, &MenuGeralForm::Edit_EmpNroChange);
      // After the buttons: the check reads the company they were laid for.
      connect(&list, &Query::currentRowChanged, this, &MenuGeralForm::checkAccessOnceListed);
      connect(&list, &Query::fillFinished, this, &MenuGeralForm::companyListFilled);
    }
    Edit_EmpNroChange();
  });
}

void MenuGeralForm::focusMoved(QWidget* now) {
  // Focus going to another window (a message box, the calendar, the lookup)
  // is no move inside this one.
  if (!now || now->window() != this) return;
  QWidget* control = now;
  for (QWidget* c : {static_cast<QWidget*>(ui_.Edit_Data), static_cast<QWidget*>(ui_.DBGrid1)})
    if (c->isAncestorOf(now)) control = c;
  if (control == activeControl_) return;
  QPointer<QWidget> previous = activeControl_;
  activeControl_ = control;
  if (!eventsEnabled_) return;
  if (previous) fieldLeft(previous);
  fieldEntered(control);
}

void MenuGeralForm::fieldEntered(QWidget* control) {
  if (control == ui_.Edit_Utilizador)
    Edit_UtilizadorEnter();
  else if (control == ui_.Edit_Password)
    Edit_PasswordEnter();
  else if (control == ui_.Edit_Data)
    Edit_DataEnter();
}

void MenuGeralForm::fieldLeft(QWidget* control) {
  if (control == ui_.Edit_Utilizador)
    Edit_UtilizadorExit();
  else if (control == ui_.Edit_Password)
    Edit_PasswordExit();
  else if (control == ui_.Edit_Data)
    Edit_DataExit();
}

void MenuGeralForm::Edit_UtilizadorEnter() {
  guarded([this] {
    MenuGeralControls::setLabelHighlighted(ui_.Label101, true);
    LoginSequence* login = sessionLogin();
    if (!login) return;  // the session was released when the window closed
    accessCheckPending_ = false;
    login->closeCompanyList();
    BotoesInvisiveis();
  });
}

void MenuGeralForm::Edit_UtilizadorExit() {
  guarded([this] {
    MenuGeralControls::setLabelHighlighted(ui_.Label101, false);
    LoginSequence* login = sessionLogin();
    if (!login) return;
    // The list fills between events, so that the window answers while a
    // user's many companies are read; its first row, once there, is the
    // company whose access is checked.
    login->fillCompanyListFor(ui_.Edit_Utilizador->text());
    Edit_EmpNroChange();
    accessCheckPending_ = true;
    checkAccessOnceListed();
  });
}

void MenuGeralForm::checkAccessOnceListed() {
  LoginSequence* login = sessionLogin();
  if (!accessCheckPending_ || !login) return;
  const Query& list = login->companyList();
  if (list.isFilling() && !list.hasCurrentRow()) return;  // its first row is still to come
  accessCheckPending_ = false;
  // A check that cannot be made refuses like one that fails: after the
  // error's text the program ends, instead of letting the user go on.
  bool granted = false;
  if (!runGuarded(prompter_, [&] { granted = login->checkAccess(prompter_); }) || !granted)
    terminateApplication();
}

void MenuGeralForm::companyListFilled() {
  guarded([this] {
    LoginSequence* login = sessionLogin();
    if (!login) return;
    if (const std::optional<DbError>& error = login->companyList().fillError()) {
      accessCheckPending_ = false;
      throw *error;
    }
    checkAccessOnceListed();  // a user without companies
  });
}

void MenuGeralForm::Edit_PasswordEnter() {
  guarded([this] { MenuGeralControls::setLabelHighlighted(ui_.Label102, true); });
}

void MenuGeralForm::Edit_PasswordExit() {
  // Nothing of a launch is left to clear: each click starts from its own
  // request.
  guarded([this] { MenuGeralControls::setLabelHighlighted(ui_.Label102, false); });
}

void MenuGeralForm::Edit_DataEnter() {
  guarded([this] { MenuGeralControls::setLabelHighlighted(ui_.Label103, true); });
}

void MenuGeralForm::Edit_DataExit() {
  guarded([this] { MenuGeralControls::setLabelHighlighted(ui_.Label103, false); });
}

void MenuGeralForm::BotDataClick() {
  // The date of start-up, not today's: the program may have run past midnight.
  guarded([this] {
    if (session_) ui_.Edit_Data->setDate(session_->startupDate());
  });
}

void MenuGeralForm::ProcurarEmpresa1Click() {
  guarded([this] {
    LoginSequence* login = sessionLogin();
    if (!login) return;  // start-up never reached the login
    CompanyLookupDialog lookup(login->companyList(), variant_.serverBuild, this);
    execTakingActivationBack(lookup, *this);
  });
}

void MenuGeralForm::BotoesInvisiveis() {
  guarded([this] {
    for (QToolButton* button : ui_.moduleButtons) button->hide();
  });
}

void MenuGeralForm::Edit_EmpNroChange() {
  guarded([this] {
    LoginSequence* login = sessionLogin();
    if (!login) return;
    const std::optional<CompanyLayout> layout = login->companyChange(ui_.Edit_Utilizador->text());
    if (!layout) return;
    applyLayout(*layout);
  });
}

void MenuGeralForm::applyLayout(const CompanyLayout& layout) {
  // Every button the row leaves out is hidden and every other one is placed,
  // given its hint and shown, as if all were hidden first; but a button that
  // stays shown is not hidden and shown again, and a place or hint that stays
  // is not set again, so only what the row changes is repainted.
  QVector<const CompanyLayout::Placement*> placement(ui_.moduleButtons.size(), nullptr);
  for (const CompanyLayout::Placement& p : layout.shown) placement[p.button] = &p;
  for (int i = 0; i < ui_.moduleButtons.size(); ++i) {
    QToolButton* button = ui_.moduleButtons[i];
    const CompanyLayout::Placement* p = placement[i];
    if (!p) {
      button->hide();
      continue;
    }
    if (button->pos() != p->pos) button->move(p->pos);
    button->show();
    const QString hint = PlainText::toolTip(p->hint);
    if (button->toolTip() != hint) button->setToolTip(hint);
  }
  ui_.BotBackup->setVisible(layout.backupVisible);
}

}  // namespace qs
