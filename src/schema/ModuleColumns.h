#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qs::central {

// The module words of UTILEMPR, in column order. Each module has four columns:
// LEFT<word>, TOP<word>, HINT<word> and the flag <word>.
struct ModuleColumns {
  QString word;
  int hintWidth;          // 40 for MODULOBASE, else 30
  int leftHintFlagSince;  // upgrade step adding LEFT, HINT and flag (0: from the start)
  int topSince;           // upgrade step adding TOP
};

const QVector<ModuleColumns>& moduleColumns();
// The eighteen modules whose TOP column upgrade step 2 adds, in its order.
QStringList stepTwoTopWords();

}  // namespace qs::central
