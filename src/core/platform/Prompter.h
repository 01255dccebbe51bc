#pragma once

#include <QString>

namespace qs {

// Where the program speaks to the user: the beep, a message with one OK button,
// an error with one OK button and a Yes/No question. Every box carries the
// application title.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual void beep() = 0;
  // A plain box: the text and OK, no icon.
  virtual void message(const QString& text) = 0;
  // The text of an error that ended what the user asked for, with the
  // error icon and OK.
  virtual void error(const QString& text) = 0;
  // Yes is the default button and Enter answers it; Escape answers No. The
  // box has no working close button: it is answered Yes or No. Returns true
  // for Yes.
  virtual bool question(const QString& text) = 0;
};

}  // namespace qs
