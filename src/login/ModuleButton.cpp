/*
 * Holds the fixed table of module buttons and finds a row by its object name. The table is built
 * on first use and then shared by every caller. An index from indexOf() is a place in all(), so
 * moving or inserting a row changes the indexes of the rows after it.
 */
#include "login/ModuleButton.h"

namespace qs {

// The rows do not follow their number pairs either: BotReport with {330, 8} comes before
// BotFacturacao with {130, 8}. The second string of a row differs from row to row, while the third
// repeats and cannot identify one.
const QVector<ModuleButton>& ModuleButton::all() {
  // The order is the one in which the company change walks the buttons; it is
  // not the column order of UTILEMPR.
  static const QVector<ModuleButton> buttons{
      {"BotModuloBase", "MODULOBASE", "Módulo Base", {10, 8}},
      {"BotContab", "CONTAB", "Contabilidade Geral e Analítica", {50, 8}},
      {"BotImobilizado", "IMOBILIZADO", "Imobilizado", {90, 8}},
      {"BotReport", "REPORT", "Elaboração de Reports", {330, 8}},
      {"BotFacturacao", "FACTURACAO", "Facturação", {130, 8}},
      {"BotCCorrentes", "CCORRENTES", "C/Correntes", {170, 8}},
      {"BotStocks", "STOCKS", "Stocks e Compras", {250, 8}},
      {"BotEncomendas", "ENCOMENDAS", "Encomendas Clientes", {210, 8}},
      {"BotSalarios", "SALARIOS", "Salarios", {290, 8}},
      {"BotTxtEtiquetas", "ESPECIFICO01", "Etiquetas Textetis", {370, 8}},
      {"BotLitografias", "ESPECIFICO02", "Indústrias de Embalagens", {410, 8}},
      {"BotTextil", "ESPECIFICO03", "Indústrias Texteis", {10, 48}},
      {"BotCartao", "ESPECIFICO04", "Indústrias de Embalagens", {50, 48}},
      {"BotConfex", "CONFEX", "Confeccionados", {90, 48}},
      {"BotCortantes", "CORTANTES", "Cortantes", {130, 48}},
      {"BotGestVendas", "GESTVENDAS", "Agenda Comercial", {170, 48}},
      {"BotEstamparias", "ESTAMPARIAS", "Estamparias", {210, 48}},
      {"BotManutPrev", "MANUTPREV", "Manutenção Preventiva", {250, 48}},
      {"BotPos", "POS", "P.o.s.", {290, 48}},
      {"BotGraficas", "GRAFICAS", "Indústrias Gráficas", {330, 48}},
      {"BotDisplays", "DISPLAYS", "Indústrias Gráficas", {370, 48}},
      {"BotCachecois", "CACHECOIS", "Indústrias Gráficas", {410, 48}},
  };
  return buttons;
}

// A linear search that compares exactly, case included: "BotContab" gives 1. An unknown name gives
// -1, which must be ruled out before indexing all().
int ModuleButton::indexOf(const QString& objectName) {
  const QVector<ModuleButton>& buttons = all();
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].objectName == objectName) return i;
  return -1;
}

}  // namespace qs
