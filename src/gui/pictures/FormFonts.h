#pragma once

#include <QFont>

namespace qs {

// The fonts the forms were laid out for. Where Arial and Arial Narrow are not
// installed, the free families with the same metrics (Liberation Sans and
// Liberation Sans Narrow, from fonts-liberation) are asked for first, so that
// text measures as the forms expect and resolves to a face on the first try;
// a machine with neither falls back to its default sans font.
class FormFonts {
 public:
  static QFont arial(int pixelSize, bool bold = false);
  static QFont arialNarrow(int pixelSize, bool bold = false);

 private:
  static QFont make(const QString& family, const QString& standIn, int pixelSize, bool bold);
};

}  // namespace qs
