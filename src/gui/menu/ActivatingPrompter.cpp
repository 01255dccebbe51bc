/*
 * Forwards to the inner prompter first and reactivates the window only once that call has
 * returned; question() holds its answer across that step.
 */
#include "menu/ActivatingPrompter.h"

#include "platform/WindowActivation.h"

namespace qs {

void ActivatingPrompter::message(const QString& text) {
  inner_.message(text);
  takeActivationBack(window_);
}

void ActivatingPrompter::error(const QString& text) {
  inner_.error(text);
  takeActivationBack(window_);
}

bool ActivatingPrompter::question(const QString& text) {
  const bool yes = inner_.question(text);
  takeActivationBack(window_);
  return yes;
}

}  // namespace qs
