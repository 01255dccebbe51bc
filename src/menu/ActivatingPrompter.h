#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace qs {

// The prompter of one window: the program's own, after whose every box the
// window asks for its activation back. Without a window manager nothing
// else gives it back, and the keys typed next would go nowhere.
class ActivatingPrompter : public Prompter {
 public:
  ActivatingPrompter(Prompter& inner, QWidget& window) : inner_(inner), window_(window) {}

  void beep() override { inner_.beep(); }
  void message(const QString& text) override;
  void error(const QString& text) override;
  bool question(const QString& text) override;

  // What the window does after each box, also after its own dialogs: takes
  // the activation back while it is shown and no other modal window is up.
  void activateWindow();
  Prompter& inner() { return inner_; }

 private:
  Prompter& inner_;
  QWidget& window_;
};

}  // namespace qs
