#pragma once

#include <QString>

namespace qs {

// Schema version texts: "01." followed by the minor number as three digits.
class SchemaVersion {
 public:
  // The version that upgrade step `minor` reaches: "01.001" for 1.
  static QString forMinor(int minor);
  // The 4th to 6th characters of `version`, each a decimal digit, as a number
  // 0..999. Throws a schema Error when they are not (or it is shorter).
  static int minorNumber(const QString& version);
};

}  // namespace qs
