#pragma once

#include <QColor>
#include <QString>

namespace qs {

// The colours the forms and their pictures share.
namespace FormColours {

// Text, frames and the highlight of the lists.
inline const QColor kNavy(0, 64, 128);
// The workstation's panels and the login fields' captions.
inline const QColor kLightBlue(175, 202, 228);

// A colour as a style sheet writes it: "rgb(0, 64, 128)".
inline QString css(const QColor& colour) {
  return QStringLiteral("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}
// The style sheet of a label written in navy.
inline QString navyText() { return QStringLiteral("color: %1;").arg(css(kNavy)); }

}  // namespace FormColours

}  // namespace qs
