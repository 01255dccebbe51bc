/*
 * Asks for a window's activation, directly or after a dialog's exec() has returned.
 */
#include "platform/WindowActivation.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace qs {

void askActivation(QWidget& widget) { widget.window()->activateWindow(); }

void takeActivationBack(QWidget& window) {
  if (!window.isVisible()) return;
  const QWidget* modal = QApplication::activeModalWidget();
  // When `window` is itself modal it is the active modal widget, and must not block its own
  // activation.
  if (modal && modal != window.window()) return;
  window.activateWindow();
}

int execTakingActivationBack(QDialog& dialog, QWidget& window) {
  const int result = dialog.exec();
  takeActivationBack(window);
  return result;
}

}  // namespace qs
