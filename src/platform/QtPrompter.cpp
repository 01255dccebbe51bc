#include "platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qs {

namespace {

// Messages carry names and errors from the station files and the database:
// shown as they are, never as markup.
int exec(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
         QWidget* parent, QMessageBox::StandardButton defaultButton,
         QMessageBox::StandardButton escapeButton) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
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
  exec(QMessageBox::Information, text, QMessageBox::Ok, parent_, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::question(const QString& text) {
  return exec(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, parent_,
              QMessageBox::Yes, QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace qs
