#include "widgets/UpperCaseValidator.h"

namespace qs {

QValidator::State UpperCaseValidator::validate(QString& input, int& pos) const {
  const QString upper = input.toUpper();
  // A few letters (ß) grow when upper-cased; keep the cursor after the same
  // characters it followed.
  if (upper.size() != input.size()) pos += int(upper.size() - input.size());
  input = upper;
  return Acceptable;
}

}  // namespace qs
