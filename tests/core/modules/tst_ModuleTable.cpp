// The module catalogue against the suite's module table, written out here as
// literals: every other test takes the modules from the catalogue, so a typo
// in a file name, key or code there would pass them all.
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
};

constexpr auto P = ModuleFolder::Programs;
constexpr auto L = ModuleFolder::Layouts;

// In the order of the click handlers.
constexpr Expected kTable[] = {
    {"BotModuloBase", "FACTURACAO", "MBASE", P, "Nucleus.exe", "Nucleus.Exe", false},
    {"BotContab", "CONTAB", "CONTA", P, "Ledger.exe", "Ledger.Exe", false},
    {"BotImobilizado", "IMOBILIZADO", "IMOBI", P, "Assets.exe", "Assets.Exe", false},
    {"BotFacturacao", "FACTURACAO", "FACTU", P, "Billing.exe", "Billing.Exe", false},
    {"BotCCorrentes", "CCORRENTES", "CCORR", P, "Accounts.exe", "Accounts.Exe", false},
    {"BotEncomendas", "ENCOMENDAS", "ENCCL", P, "Orders.exe", "Orders.Exe", false},
    {"BotStocks", "STOCKS", "STOCK", P, "Inventory.exe", "Inventory.Exe", false},
    {"BotSalarios", "SALARIOS", "SALAR", P, "Payroll.exe", "Payroll.Exe", false},
    {"BotTxtEtiquetas", "ETIQUETAS TEXTEIS", "ETIQU", P, "TAGS.exe", "Tags.Exe", false},
    {"BotLitografias", "LITOGRAFIAS", "LITOG", P, "Plates.exe", "Plates.Exe", false},
    {"BotReport", "REPORTS", "REPOR", L, "Layouts.exe", "Layouts.Exe", false},
    {"BotTextil", "IND.TEXTIL", "TXTLR", P, "Weaving.exe", "Weaving.Exe", false},
    {"BotCartao", "CARTAO CANELADO", "CARTO", P, "Boxes.exe", "Boxes.Exe", false},
    {"BotConfex", "CONFECCIONADOS", "CONFX", P, "Garments.exe", "Garments.Exe", false},
    {"BotCortantes", "CORTANTES", "CORTS", P, "Dies.exe", "Dies.Exe", false},
    {"BotGestVendas", "GESTAO DE VENDAS", "AGEND", P, "SalesDiary.exe", "SalesDesk.Exe", false},
    {"BotEstamparias", "GESTAO DE ESTAMPARIAS", "ESTAP", P, "Prints.exe", "Prints.Exe", false},
    {"BotManutPrev", "GESTAO DE MANUTENCAO", "MANPR", P, "Upkeep.exe", "Upkeep.Exe", false},
    {"BotPos", "POSTOS DE VENDA", "POSVD", P, "Checkout.exe", "Checkout.Exe", false},
    {"BotGraficas", "GRAFICAS", "GRAFF", P, "Printshop.exe", "Printshop.Exe", true},
    {"BotDisplays", "DISPLAYS", "DISPL", P, "Stands.exe", "Stands.Exe", true},
    {"BotCachecois", "CACHECOIS", "CACHE", P, "Scarves.exe", "Scarves.Exe", true},
};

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
