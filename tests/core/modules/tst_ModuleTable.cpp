// The module catalogue against the suite's module table, written out here as
// literals: every other test takes the modules from the catalogue, so a typo
// in a file name, key or code there, or a button moved or given another hint
// on the form's design, would pass them all.
#include <QTest>

#include "modules/ModuleCatalogue.h"

using qs::Module;
using qs::ModuleCatalogue;
using qs::ModuleFolder;

namespace {

struct Expected {
  const char* button;
  const char* applicationKey;
  const char* updateCode;
  ModuleFolder folder;
  const char* startedFile;
  const char* copiedFile;
  bool earlyAliases;
  // The button on the form as designed: its place on the button panel and
  // the hint the form starts with (UTF-8).
  int left;
  int top;
  const char* hint;
};

constexpr auto P = ModuleFolder::Programs;
constexpr auto L = ModuleFolder::Layouts;

// In the order of the click handlers; one module a row and its design below
// it, kept as written, not reflowed.
// clang-format off
constexpr Expected kTable[] = {
    {"BotModuloBase", "FACTURACAO", "MBASE", P, "Nucleus.exe", "Nucleus.Exe", false,
     10, 8, "Módulo Base"},
    {"BotContab", "CONTAB", "CONTA", P, "Ledger.exe", "Ledger.Exe", false,
     50, 8, "Contabilidade Geral e Analítica"},
    {"BotImobilizado", "IMOBILIZADO", "IMOBI", P, "Assets.exe", "Assets.Exe", false,
     90, 8, "Imobilizado"},
    {"BotFacturacao", "FACTURACAO", "FACTU", P, "Billing.exe", "Billing.Exe", false,
     130, 8, "Facturação"},
    {"BotCCorrentes", "CCORRENTES", "CCORR", P, "Accounts.exe", "Accounts.Exe", false,
     170, 8, "C/Correntes"},
    {"BotEncomendas", "ENCOMENDAS", "ENCCL", P, "Orders.exe", "Orders.Exe", false,
     210, 8, "Encomendas Clientes"},
    {"BotStocks", "STOCKS", "STOCK", P, "Inventory.exe", "Inventory.Exe", false,
     250, 8, "Stocks e Compras"},
    {"BotSalarios", "SALARIOS", "SALAR", P, "Payroll.exe", "Payroll.Exe", false,
     290, 8, "Salarios"},
    {"BotTxtEtiquetas", "ETIQUETAS TEXTEIS", "ETIQU", P, "TAGS.exe", "Tags.Exe", false,
     370, 8, "Etiquetas Textetis"},
    {"BotLitografias", "LITOGRAFIAS", "LITOG", P, "Plates.exe", "Plates.Exe", false,
     410, 8, "Indústrias de Embalagens"},
    {"BotReport", "REPORTS", "REPOR", L, "Layouts.exe", "Layouts.Exe", false,
     330, 8, "Elaboração de Reports"},
    {"BotTextil", "IND.TEXTIL", "TXTLR", P, "Weaving.exe", "Weaving.Exe", false,
     10, 48, "Indústrias Texteis"},
    {"BotCartao", "CARTAO CANELADO", "CARTO", P, "Boxes.exe", "Boxes.Exe", false,
     50, 48, "Indústrias de Embalagens"},
    {"BotConfex", "CONFECCIONADOS", "CONFX", P, "Garments.exe", "Garments.Exe", false,
     90, 48, "Confeccionados"},
    {"BotCortantes", "CORTANTES", "CORTS", P, "Dies.exe", "Dies.Exe", false,
     130, 48, "Cortantes"},
    {"BotGestVendas", "GESTAO DE VENDAS", "AGEND", P, "SalesDiary.exe", "SalesDesk.Exe", false,
     170, 48, "Agenda Comercial"},
    {"BotEstamparias", "GESTAO DE ESTAMPARIAS", "ESTAP", P, "Prints.exe", "Prints.Exe", false,
     210, 48, "Estamparias"},
    {"BotManutPrev", "GESTAO DE MANUTENCAO", "MANPR", P, "Upkeep.exe", "Upkeep.Exe", false,
     250, 48, "Manutenção Preventiva"},
    {"BotPos", "POSTOS DE VENDA", "POSVD", P, "Checkout.exe", "Checkout.Exe", false,
     290, 48, "P.o.s."},
    {"BotGraficas", "GRAFICAS", "GRAFF", P, "Printshop.exe", "Printshop.Exe", true,
     330, 48, "Indústrias Gráficas"},
    {"BotDisplays", "DISPLAYS", "DISPL", P, "Stands.exe", "Stands.Exe", true,
     370, 48, "Indústrias Gráficas"},
    {"BotCachecois", "CACHECOIS", "CACHE", P, "Scarves.exe", "Scarves.Exe", true,
     410, 48, "Indústrias Gráficas"},
};
// clang-format on

}  // namespace

class tst_ModuleTable : public QObject {
  Q_OBJECT

 private slots:
  void everyModuleOnce();
  void moduleRow_data();
  void moduleRow();
  void lookUps();
};

void tst_ModuleTable::everyModuleOnce() {
  QCOMPARE(ModuleCatalogue::all().size(), qsizetype(std::size(kTable)));
  QSet<QString> buttons;
  for (const Module& m : ModuleCatalogue::all()) buttons.insert(m.button);
  QCOMPARE(buttons.size(), qsizetype(std::size(kTable)));
}

void tst_ModuleTable::moduleRow_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kTable)); ++i) QTest::addRow("%s", kTable[i].button) << i;
}

void tst_ModuleTable::moduleRow() {
  QFETCH(int, index);
  const Expected& e = kTable[index];
  QVERIFY(index < ModuleCatalogue::all().size());
  const Module& m = ModuleCatalogue::all().at(index);
  QCOMPARE(m.button, QString::fromLatin1(e.button));
  QCOMPARE(m.clickHandler(), QString::fromLatin1(e.button) + QStringLiteral("Click"));
  QCOMPARE(m.applicationKey, QString::fromLatin1(e.applicationKey));
  QCOMPARE(m.updateCode, QString::fromLatin1(e.updateCode));
  QCOMPARE(m.folder, e.folder);
  QCOMPARE(m.startedFile, QString::fromLatin1(e.startedFile));
  QCOMPARE(m.copiedFile, QString::fromLatin1(e.copiedFile));
  QCOMPARE(m.earlyAliases, e.earlyAliases);
  QCOMPARE(m.designPos, QPoint(e.left, e.top));
  QCOMPARE(m.designHint, QString::fromUtf8(e.hint));
}

void tst_ModuleTable::lookUps() {
  // The base module and billing share a key; each code names one module.
  QCOMPARE(ModuleCatalogue::byUpdateCode(QStringLiteral("FACTU"))->button,
           QStringLiteral("BotFacturacao"));
  QCOMPARE(ModuleCatalogue::byUpdateCode(QStringLiteral("MBASE"))->button,
           QStringLiteral("BotModuloBase"));
  QVERIFY(!ModuleCatalogue::byUpdateCode(QStringLiteral("mbase")));
  QVERIFY(!ModuleCatalogue::byButton(QStringLiteral("botcontab")));
  QCOMPARE(ModuleCatalogue::byButton(QStringLiteral("BotCortantes"))->copiedFile,
           QStringLiteral("Dies.Exe"));
}

QTEST_GUILESS_MAIN(tst_ModuleTable)
#include "tst_ModuleTable.moc"
