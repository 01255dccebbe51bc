#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

namespace qs {

// The folder below the station root a module is started from.
enum class ModuleFolder {
  Programs,  // Programas/
  Layouts,   // Programas/Layouts/ (the report designer)
};

// One of the suite's 22 modules: its button on the main form and the UTILEMPR
// columns that lay it out, its glyph, and what a click starts, updates and
// hands over. Every other part of the program reads these facts from here.
struct Module {
  // The button and its columns. LEFT, TOP and HINT are the word with that
  // prefix; the flag column is the word itself.
  QString button;      // BotContab ...
  QString word;        // CONTAB ...
  int layoutOrder;     // 1..22: the order in which the company change walks the buttons
  int columnOrder;     // 1..22: the order of the modules' columns in UTILEMPR
  QPoint designPos;    // Left, Top on the button panel as designed
  QString designHint;  // the hint the form starts with
  int hintWidth;       // characters of the HINT column
  int columnsSince;    // upgrade step that adds LEFT, HINT and the flag (0: from the start)
  int topSince;        // upgrade step that adds TOP

  // The glyph: letters on a tile of one colour.
  QString glyphLetters;
  quint32 glyphColour;  // 0xRRGGBB

  // The launch.
  QString applicationKey;  // PARAMUTIL.APLICACAO of its handover row
  QString updateCode;      // DESC_PROG in VERSAO and VERSAOLOCAL
  ModuleFolder folder;
  QString startedFile;  // the file started from `folder`
  QString copiedFile;   // the file the update copies from the share into Programas/
  bool earlyAliases;    // the click re-creates four company aliases first

  QString flagColumn() const { return word; }
  QString leftColumn() const { return QStringLiteral("LEFT") + word; }
  QString topColumn() const { return QStringLiteral("TOP") + word; }
  QString hintColumn() const { return QStringLiteral("HINT") + word; }
  // The name of its glyph among the stored pictures.
  QString glyphName() const { return QStringLiteral("module-") + word; }
  // The handler a click on its button runs ("BotContabClick").
  QString clickHandler() const { return button + QStringLiteral("Click"); }
};

class ModuleCatalogue {
 public:
  // The 22 modules in the order of their click handlers.
  static const QVector<Module>& all();
  // The same modules in the order the company change walks the buttons.
  static const QVector<const Module*>& inLayoutOrder();
  // The same modules in the order of their columns in UTILEMPR.
  static const QVector<const Module*>& inColumnOrder();

  // Exact, case-sensitive look-ups; nullptr when nothing matches.
  static const Module* byButton(const QString& button);
  static const Module* byWord(const QString& word);
  // The first module of the catalogue with that update code.
  static const Module* byUpdateCode(const QString& updateCode);
};

}  // namespace qs
