/*
 * Turns a pixel size and a weight into a sans-serif font, each public method handing its own pair
 * of family names to one shared builder.
 */
#include "pictures/FormFonts.h"

#include <QStringList>

#include "platform/PlatformDefaults.h"

namespace qs {

QFont FormFonts::make(const QString& family, const QString& standIn, int pixelSize, bool bold) {
  QFont font;
  // Qt tries families in list order, so the one placed second still serves as fallback.
  font.setFamilies(platformdefaults::kNamedFontsFirst ? QStringList{family, standIn}
                                                      : QStringList{standIn, family});
  font.setStyleHint(QFont::SansSerif);
  // Pixels, unlike points, do not scale with the screen's logical DPI.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QFont FormFonts::arial(int pixelSize, bool bold) {
  return make(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), pixelSize, bold);
}

QFont FormFonts::arialNarrow(int pixelSize, bool bold) {
  return make(QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"), pixelSize,
              bold);
}

}  // namespace qs
