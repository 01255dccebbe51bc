/*
 * Holds the module words with their hint widths and upgrade steps, from which makeUtilempr forms
 * the original module columns and the TOP columns of step 2.
 */
#include "schema/ModuleColumns.h"

namespace qs::central {

const QVector<ModuleColumns>& moduleColumns() {
  static const QVector<ModuleColumns> modules{
      {"MODULOBASE", 40, 0, 2},  {"FACTURACAO", 30, 0, 2},   {"STOCKS", 30, 0, 2},
      {"ENCOMENDAS", 30, 0, 2},  {"CCORRENTES", 30, 0, 2},   {"CONTAB", 30, 0, 2},
      {"SALARIOS", 30, 0, 2},    {"ESPECIFICO01", 30, 0, 2}, {"ESPECIFICO02", 30, 0, 2},
      {"ESPECIFICO03", 30, 0, 2}, {"ESPECIFICO04", 30, 0, 2}, {"IMOBILIZADO", 30, 0, 2},
      {"REPORT", 30, 0, 2},      {"CONFEX", 30, 0, 2},       {"CORTANTES", 30, 0, 2},
      {"GESTVENDAS", 30, 1, 2},  {"ESTAMPARIAS", 30, 2, 2},  {"MANUTPREV", 30, 2, 2},
      {"POS", 30, 4, 4},         {"GRAFICAS", 30, 5, 5},     {"DISPLAYS", 30, 8, 8},
      {"CACHECOIS", 30, 9, 9},
  };
  return modules;
}

// Filters on the step and keeps the table's order: the fifteen original words, then GESTVENDAS,
// ESTAMPARIAS and MANUTPREV; POS has 4 and drops out.
QStringList stepTwoTopWords() {
  QStringList words;
  for (const ModuleColumns& m : moduleColumns())
    if (m.topSince == 2) words << m.word;
  return words;
}

}  // namespace qs::central
