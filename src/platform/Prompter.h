#pragma once

#include <QString>

namespace qs {

// Where the program speaks to the user: the beep, a message with one OK button
// and a Yes/No question. Every box carries the application title.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void beep() = 0;
  virtual void message(const QString& text) = 0;
  // Yes is the default button; Escape answers No. Returns true for Yes.
  virtual bool question(const QString& text) = 0;
};

}  // namespace qs
