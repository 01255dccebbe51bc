#include "platform/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>

namespace qs {

void QtPrompter::beep() { QApplication::beep(); }

void QtPrompter::message(const QString& text) {
  QMessageBox::information(parent_, QApplication::applicationName(), text, QMessageBox::Ok);
}

bool QtPrompter::question(const QString& text) {
  QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text,
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace qs
