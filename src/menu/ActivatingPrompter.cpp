#include "menu/ActivatingPrompter.h"

#include <QApplication>
#include <QWidget>

namespace qs {

void ActivatingPrompter::message(const QString& text) {
  inner_.message(text);
  activateWindow();
}

void ActivatingPrompter::error(const QString& text) {
  inner_.error(text);
  activateWindow();
}

bool ActivatingPrompter::question(const QString& text) {
  const bool yes = inner_.question(text);
  activateWindow();
  return yes;
}

void ActivatingPrompter::activateWindow() {
  // A box over another modal window (the lookup) leaves the activation to
  // that window, whose own closing gives it back here.
  if (window_.isVisible() && !QApplication::activeModalWidget()) window_.activateWindow();
}

}  // namespace qs
