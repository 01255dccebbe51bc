#pragma once

#include <QValidator>

namespace qs {

// Turns every letter typed into a line edit into its upper case at once, so
// the field shows and holds what the program will use. Accepts any text.
class UpperCaseValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

}  // namespace qs
