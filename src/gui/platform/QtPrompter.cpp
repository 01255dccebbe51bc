#include "platform/QtPrompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include "log/LogCategories.h"
#include "platform/Variant.h"

namespace qs {

namespace {

// A box whose only answers are its buttons and keys. A Yes/No question has
// no working close button: a close from the title bar, Alt+F4 or the window
// manager's menu leaves it open, so that it is answered Sim or Não. (Taking
// the button away is not an option: on X11 a window without it is given
// every window function, minimise and maximise included, and close too.)
class PromptBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (button(QMessageBox::Yes))
      event->ignore();
    else
      QMessageBox::closeEvent(event);
  }
};

// Messages carry names and errors from the station files and the database:
// shown as they are, never as markup.
int exec(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
         QWidget* parent, QMessageBox::StandardButton defaultButton,
         QMessageBox::StandardButton escapeButton) {
  // The suite's title, not the application's name: that is the program's
  // own, which tells the two programs' windows apart (setDesktopIdentity).
  PromptBox box(icon, QString::fromUtf8(kApplicationTitle), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  // The menu speaks Portuguese; Qt's own translations are not loaded.
  if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Sim"));
  if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("&Não"));
  box.setDefaultButton(defaultButton);
  box.setEscapeButton(escapeButton);
  return box.exec();
}

}  // namespace

void QtPrompter::beep() { QApplication::beep(); }

void QtPrompter::message(const QString& text) {
  qCInfo(lcUi).noquote() << "mensagem:" << text;
  exec(QMessageBox::NoIcon, text, QMessageBox::Ok, parent_, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::error(const QString& text) {
  qCWarning(lcUi).noquote() << "erro:" << text;
  exec(QMessageBox::Critical, text, QMessageBox::Ok, parent_, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::question(const QString& text) {
  qCInfo(lcUi).noquote() << "pergunta:" << text;
  const bool yes = exec(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, parent_,
                        QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
  qCInfo(lcUi).noquote() << "resposta:" << (yes ? "Sim" : "Não");
  return yes;
}

}  // namespace qs
