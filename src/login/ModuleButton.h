#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

namespace qs {

// One module button of the main form and the UTILEMPR columns that lay it out.
// The LEFT, TOP and HINT columns are the module word with that prefix; the
// flag column is the word itself.
struct ModuleButton {
  QString objectName;  // BotContab ...
  QString word;        // CONTAB ...
  QString designHint;  // the hint the form starts with
  QPoint designPos;    // Left, Top in Panel2 as designed

  QString flagColumn() const { return word; }
  QString leftColumn() const { return QStringLiteral("LEFT") + word; }
  QString topColumn() const { return QStringLiteral("TOP") + word; }
  QString hintColumn() const { return QStringLiteral("HINT") + word; }

  // The 22 module buttons in the order the company change treats them.
  static const QVector<ModuleButton>& all();
  // The index in all(), or -1.
  static int indexOf(const QString& objectName);
};

}  // namespace qs
