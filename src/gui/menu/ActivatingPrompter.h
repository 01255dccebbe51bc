#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace qs {

// The prompter of one window: the program's own, after whose every box the
// window takes its activation back (platform/WindowActivation.h).
class ActivatingPrompter : public Prompter {
 public:
  ActivatingPrompter(Prompter& inner, QWidget& window) : inner_(inner), window_(window) {}

  void beep() override { inner_.beep(); }
  void message(const QString& text) override;
  void error(const QString& text) override;
  bool question(const QString& text) override;

  Prompter& inner() { return inner_; }

 private:
  Prompter& inner_;
  QWidget& window_;
};

}  // namespace qs
