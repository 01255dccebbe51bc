/*
 * Keeps the facts about the modules in one constant table and gives out views of it: the rows as
 * written, two sorted lists and three look-ups. The table is built on the first call of all() and
 * never changed afterwards. The sorted lists and the look-ups can therefore hand out pointers into
 * it instead of copies, and callers must not delete them. CompanyLayout stores indexes into the
 * layout order, so renumbering layoutOrder changes which module such an index means.
 */
#include "modules/ModuleCatalogue.h"

#include <algorithm>

namespace qs {

namespace {

// Short names that keep the table's rows compact. P stands in every row but the report designer's,
// which has L.
constexpr auto P = ModuleFolder::Programs;
constexpr auto L = ModuleFolder::Layouts;

// The argument is a pointer to an int member, so one function serves both orders: given
// &Module::layoutOrder, a->*order reads a->layoutOrder. The table itself is not rearranged; only
// the list of pointers is sorted.
const QVector<const Module*> sortedBy(int Module::*order) {
  QVector<const Module*> modules;
  // The loop variable must stay a reference. With a copy, &m would be the address of a local that
  // is gone after each turn, and the list would hold dangling pointers.
  for (const Module& m : ModuleCatalogue::all()) modules << &m;
  // std::sort does not keep equal elements in their old order, so a number used twice would leave
  // the order of those two modules open. Both columns hold 1 to 22 without a repeat, and a new
  // module needs its own number in each. For example, BotReport is the eleventh row of the table,
  // but its layoutOrder of 4 puts it at index 3, between BotImobilizado and BotFacturacao.
  std::sort(modules.begin(), modules.end(),
            [order](const Module* a, const Module* b) { return a->*order < b->*order; });
  return modules;
}

}  // namespace

// The word of a row is more than a label, as the column names are built from it: CONTAB gives the
// flag CONTAB and the columns LEFTCONTAB, TOPCONTAB and HINTCONTAB. Button, word and update code
// differ in every row, which the look-ups rely on. The application key does not: BotModuloBase and
// BotFacturacao both have FACTURACAO, so it cannot identify a module. The design positions form
// two rows of eleven buttons, 40 apart. Named initialisers must follow the order in which Module
// declares its fields.
const QVector<Module>& ModuleCatalogue::all() {
  // Started and copied names differ in letter case (the share's files keep
  // their ".Exe"), and in two rows in more: the sales diary's update copies
  // SalesDesk.Exe beside SalesDiary.exe, and the report designer is started
  // from its own folder while its update lands in Programas. The glyph
  // colours group families of modules: accounting greens, commerce blues,
  // industries warm colours.
  // One module a block, its fields named; kept as written, not reflowed.
  // clang-format off
  static const QVector<Module> modules{
      {.button = "BotModuloBase", .word = "MODULOBASE", .layoutOrder = 1, .columnOrder = 1,
       .designPos = {10, 8}, .designHint = "Módulo Base", .hintWidth = 40,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "MB", .glyphColour = 0x3c6e9c,
       .applicationKey = "FACTURACAO", .updateCode = "MBASE", .folder = P,
       .startedFile = "Nucleus.exe", .copiedFile = "Nucleus.Exe", .earlyAliases = false},
      {.button = "BotContab", .word = "CONTAB", .layoutOrder = 2, .columnOrder = 6,
       .designPos = {50, 8}, .designHint = "Contabilidade Geral e Analítica", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "CG", .glyphColour = 0x2e8b57,
       .applicationKey = "CONTAB", .updateCode = "CONTA", .folder = P,
       .startedFile = "Ledger.exe", .copiedFile = "Ledger.Exe", .earlyAliases = false},
      {.button = "BotImobilizado", .word = "IMOBILIZADO", .layoutOrder = 3, .columnOrder = 12,
       .designPos = {90, 8}, .designHint = "Imobilizado", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "IM", .glyphColour = 0x4f9a6a,
       .applicationKey = "IMOBILIZADO", .updateCode = "IMOBI", .folder = P,
       .startedFile = "Assets.exe", .copiedFile = "Assets.Exe", .earlyAliases = false},
      {.button = "BotFacturacao", .word = "FACTURACAO", .layoutOrder = 5, .columnOrder = 2,
       .designPos = {130, 8}, .designHint = "Facturação", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "FT", .glyphColour = 0x1f6fb2,
       .applicationKey = "FACTURACAO", .updateCode = "FACTU", .folder = P,
       .startedFile = "Billing.exe", .copiedFile = "Billing.Exe", .earlyAliases = false},
      {.button = "BotCCorrentes", .word = "CCORRENTES", .layoutOrder = 6, .columnOrder = 5,
       .designPos = {170, 8}, .designHint = "C/Correntes", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "CC", .glyphColour = 0x2a86c8,
       .applicationKey = "CCORRENTES", .updateCode = "CCORR", .folder = P,
       .startedFile = "Accounts.exe", .copiedFile = "Accounts.Exe", .earlyAliases = false},
      {.button = "BotEncomendas", .word = "ENCOMENDAS", .layoutOrder = 8, .columnOrder = 4,
       .designPos = {210, 8}, .designHint = "Encomendas Clientes", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "EN", .glyphColour = 0x3a7fd0,
       .applicationKey = "ENCOMENDAS", .updateCode = "ENCCL", .folder = P,
       .startedFile = "Orders.exe", .copiedFile = "Orders.Exe", .earlyAliases = false},
      {.button = "BotStocks", .word = "STOCKS", .layoutOrder = 7, .columnOrder = 3,
       .designPos = {250, 8}, .designHint = "Stocks e Compras", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "ST", .glyphColour = 0x1b8fa0,
       .applicationKey = "STOCKS", .updateCode = "STOCK", .folder = P,
       .startedFile = "Inventory.exe", .copiedFile = "Inventory.Exe", .earlyAliases = false},
      {.button = "BotSalarios", .word = "SALARIOS", .layoutOrder = 9, .columnOrder = 7,
       .designPos = {290, 8}, .designHint = "Salarios", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "SL", .glyphColour = 0x5d8f2f,
       .applicationKey = "SALARIOS", .updateCode = "SALAR", .folder = P,
       .startedFile = "Payroll.exe", .copiedFile = "Payroll.Exe", .earlyAliases = false},
      {.button = "BotTxtEtiquetas", .word = "ESPECIFICO01", .layoutOrder = 10, .columnOrder = 8,
       .designPos = {370, 8}, .designHint = "Etiquetas Textetis", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "ET", .glyphColour = 0xc0632b,
       .applicationKey = "ETIQUETAS TEXTEIS", .updateCode = "ETIQU", .folder = P,
       .startedFile = "TAGS.exe", .copiedFile = "Tags.Exe", .earlyAliases = false},
      {.button = "BotLitografias", .word = "ESPECIFICO02", .layoutOrder = 11, .columnOrder = 9,
       .designPos = {410, 8}, .designHint = "Indústrias de Embalagens", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "EM", .glyphColour = 0xb5472f,
       .applicationKey = "LITOGRAFIAS", .updateCode = "LITOG", .folder = P,
       .startedFile = "Plates.exe", .copiedFile = "Plates.Exe", .earlyAliases = false},
      {.button = "BotReport", .word = "REPORT", .layoutOrder = 4, .columnOrder = 13,
       .designPos = {330, 8}, .designHint = "Elaboração de Reports", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "RP", .glyphColour = 0x6a5acd,
       .applicationKey = "REPORTS", .updateCode = "REPOR", .folder = L,
       .startedFile = "Layouts.exe", .copiedFile = "Layouts.Exe", .earlyAliases = false},
      {.button = "BotTextil", .word = "ESPECIFICO03", .layoutOrder = 12, .columnOrder = 10,
       .designPos = {10, 48}, .designHint = "Indústrias Texteis", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "TX", .glyphColour = 0xc7813a,
       .applicationKey = "IND.TEXTIL", .updateCode = "TXTLR", .folder = P,
       .startedFile = "Weaving.exe", .copiedFile = "Weaving.Exe", .earlyAliases = false},
      {.button = "BotCartao", .word = "ESPECIFICO04", .layoutOrder = 13, .columnOrder = 11,
       .designPos = {50, 48}, .designHint = "Indústrias de Embalagens", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "CT", .glyphColour = 0xa65a2a,
       .applicationKey = "CARTAO CANELADO", .updateCode = "CARTO", .folder = P,
       .startedFile = "Boxes.exe", .copiedFile = "Boxes.Exe", .earlyAliases = false},
      {.button = "BotConfex", .word = "CONFEX", .layoutOrder = 14, .columnOrder = 14,
       .designPos = {90, 48}, .designHint = "Confeccionados", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "CF", .glyphColour = 0xb8603e,
       .applicationKey = "CONFECCIONADOS", .updateCode = "CONFX", .folder = P,
       .startedFile = "Garments.exe", .copiedFile = "Garments.Exe", .earlyAliases = false},
      {.button = "BotCortantes", .word = "CORTANTES", .layoutOrder = 15, .columnOrder = 15,
       .designPos = {130, 48}, .designHint = "Cortantes", .hintWidth = 30,
       .columnsSince = 0, .topSince = 2, .glyphLetters = "CR", .glyphColour = 0x8f5a3c,
       .applicationKey = "CORTANTES", .updateCode = "CORTS", .folder = P,
       .startedFile = "Dies.exe", .copiedFile = "Dies.Exe", .earlyAliases = false},
      {.button = "BotGestVendas", .word = "GESTVENDAS", .layoutOrder = 16, .columnOrder = 16,
       .designPos = {170, 48}, .designHint = "Agenda Comercial", .hintWidth = 30,
       .columnsSince = 1, .topSince = 2, .glyphLetters = "AG", .glyphColour = 0x2f7f9f,
       .applicationKey = "GESTAO DE VENDAS", .updateCode = "AGEND", .folder = P,
       .startedFile = "SalesDiary.exe", .copiedFile = "SalesDesk.Exe", .earlyAliases = false},
      {.button = "BotEstamparias", .word = "ESTAMPARIAS", .layoutOrder = 17, .columnOrder = 17,
       .designPos = {210, 48}, .designHint = "Estamparias", .hintWidth = 30,
       .columnsSince = 2, .topSince = 2, .glyphLetters = "ES", .glyphColour = 0xb04a6a,
       .applicationKey = "GESTAO DE ESTAMPARIAS", .updateCode = "ESTAP", .folder = P,
       .startedFile = "Prints.exe", .copiedFile = "Prints.Exe", .earlyAliases = false},
      {.button = "BotManutPrev", .word = "MANUTPREV", .layoutOrder = 18, .columnOrder = 18,
       .designPos = {250, 48}, .designHint = "Manutenção Preventiva", .hintWidth = 30,
       .columnsSince = 2, .topSince = 2, .glyphLetters = "MP", .glyphColour = 0x6f7f2f,
       .applicationKey = "GESTAO DE MANUTENCAO", .updateCode = "MANPR", .folder = P,
       .startedFile = "Upkeep.exe", .copiedFile = "Upkeep.Exe", .earlyAliases = false},
      {.button = "BotPos", .word = "POS", .layoutOrder = 19, .columnOrder = 19,
       .designPos = {290, 48}, .designHint = "P.o.s.", .hintWidth = 30,
       .columnsSince = 4, .topSince = 4, .glyphLetters = "POS", .glyphColour = 0x40607f,
       .applicationKey = "POSTOS DE VENDA", .updateCode = "POSVD", .folder = P,
       .startedFile = "Checkout.exe", .copiedFile = "Checkout.Exe", .earlyAliases = false},
      {.button = "BotGraficas", .word = "GRAFICAS", .layoutOrder = 20, .columnOrder = 20,
       .designPos = {330, 48}, .designHint = "Indústrias Gráficas", .hintWidth = 30,
       .columnsSince = 5, .topSince = 5, .glyphLetters = "GR", .glyphColour = 0x8a4fa0,
       .applicationKey = "GRAFICAS", .updateCode = "GRAFF", .folder = P,
       .startedFile = "Printshop.exe", .copiedFile = "Printshop.Exe", .earlyAliases = true},
      {.button = "BotDisplays", .word = "DISPLAYS", .layoutOrder = 21, .columnOrder = 21,
       .designPos = {370, 48}, .designHint = "Indústrias Gráficas", .hintWidth = 30,
       .columnsSince = 8, .topSince = 8, .glyphLetters = "DS", .glyphColour = 0x7a55b0,
       .applicationKey = "DISPLAYS", .updateCode = "DISPL", .folder = P,
       .startedFile = "Stands.exe", .copiedFile = "Stands.Exe", .earlyAliases = true},
      {.button = "BotCachecois", .word = "CACHECOIS", .layoutOrder = 22, .columnOrder = 22,
       .designPos = {410, 48}, .designHint = "Indústrias Gráficas", .hintWidth = 30,
       .columnsSince = 9, .topSince = 9, .glyphLetters = "CH", .glyphColour = 0x9a4f8a,
       .applicationKey = "CACHECOIS", .updateCode = "CACHE", .folder = P,
       .startedFile = "Scarves.exe", .copiedFile = "Scarves.Exe", .earlyAliases = true},
  };
  // clang-format on
  return modules;
}

// CompanyLayout::fromCurrentRow() walks this list and records positions in it, so whoever reads a
// Placement must look its button up here and not in all(), where index 3 is BotFacturacao instead
// of BotReport.
const QVector<const Module*>& ModuleCatalogue::inLayoutOrder() {
  // Sorted once, on the first call. The initialiser calls all(), so the table is complete before
  // this list is and is destroyed after it; the pointers never outlive their rows.
  static const QVector<const Module*> modules = sortedBy(&Module::layoutOrder);
  return modules;
}

// This order differs from both others: it begins with BotModuloBase, BotFacturacao, BotStocks,
// BotEncomendas, BotCCorrentes and BotContab, whose columnOrder runs from 1 to 6.
const QVector<const Module*>& ModuleCatalogue::inColumnOrder() {
  static const QVector<const Module*> modules = sortedBy(&Module::columnOrder);
  return modules;
}

// Walks the table from the top and compares each name, which is cheap for so few rows. The pointer
// leads into the static table and stays valid while the program runs. "BotContab" finds the second
// row, "botcontab" finds nothing.
const Module* ModuleCatalogue::byButton(const QString& button) {
  for (const Module& m : all())
    if (m.button == button) return &m;
  return nullptr;
}

// The word is compared, not the application key: "FACTURACAO" gives BotFacturacao, although
// BotModuloBase has the same text as its key. Some words do not resemble their button, such as
// ESPECIFICO01 for BotTxtEtiquetas.
const Module* ModuleCatalogue::byWord(const QString& word) {
  for (const Module& m : all())
    if (m.word == word) return &m;
  return nullptr;
}

// Update codes are spelled differently from most words, so the two cannot be exchanged: "CONTA"
// finds BotContab here, while its word "CONTAB" finds nothing.
const Module* ModuleCatalogue::byUpdateCode(const QString& updateCode) {
  for (const Module& m : all())
    if (m.updateCode == updateCode) return &m;
  // A code that no row has is an ordinary answer and raises no error, so the caller has to test
  // the pointer before using it.
  return nullptr;
}

}  // namespace qs
