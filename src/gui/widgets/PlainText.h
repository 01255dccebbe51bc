#pragma once

#include <QString>

class QLabel;

namespace qs {

// Text from outside the program (the station files, the central tables) on
// the screen exactly as it is stored: never read as markup, so "<b>" shows
// as "<b>" and a server name cannot draw a picture.
class PlainText {
 public:
  // Shows `text` in `label` as plain text.
  static void show(QLabel* label, const QString& text);
  // A tool tip that shows `text` literally, blanks included; empty stays
  // empty, so no tip appears.
  static QString toolTip(const QString& text);
};

}  // namespace qs
