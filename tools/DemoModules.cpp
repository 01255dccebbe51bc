#include "DemoModules.h"

#include <QFileInfo>

namespace qs {

const QVector<DemoModule>& DemoModules::all() {
  // The started names and the copied names differ in letter case, and in two
  // rows in more: AGEND copies SalesDesk.Exe, and the report designer is
  // started from its own folder while its copy lands in Programas.
  static const QVector<DemoModule> modules = {
      {"FACTURACAO", "MBASE", "Nucleus.exe", "Nucleus.Exe"},
      {"CONTAB", "CONTA", "Ledger.exe", "Ledger.Exe"},
      {"IMOBILIZADO", "IMOBI", "Assets.exe", "Assets.Exe"},
      {"FACTURACAO", "FACTU", "Billing.exe", "Billing.Exe"},
      {"CCORRENTES", "CCORR", "Accounts.exe", "Accounts.Exe"},
      {"ENCOMENDAS", "ENCCL", "Orders.exe", "Orders.Exe"},
      {"STOCKS", "STOCK", "Inventory.exe", "Inventory.Exe"},
      {"SALARIOS", "SALAR", "Payroll.exe", "Payroll.Exe"},
      {"ETIQUETAS TEXTEIS", "ETIQU", "TAGS.exe", "Tags.Exe"},
      {"LITOGRAFIAS", "LITOG", "Plates.exe", "Plates.Exe"},
      {"REPORTS", "REPOR", "Layouts/Layouts.exe", "Layouts.Exe"},
      {"IND.TEXTIL", "TXTLR", "Weaving.exe", "Weaving.Exe"},
      {"CARTAO CANELADO", "CARTO", "Boxes.exe", "Boxes.Exe"},
      {"CONFECCIONADOS", "CONFX", "Garments.exe", "Garments.Exe"},
      {"CORTANTES", "CORTS", "Dies.exe", "Dies.Exe"},
      {"GESTAO DE VENDAS", "AGEND", "SalesDiary.exe", "SalesDesk.Exe"},
      {"GESTAO DE ESTAMPARIAS", "ESTAP", "Prints.exe", "Prints.Exe"},
      {"GESTAO DE MANUTENCAO", "MANPR", "Upkeep.exe", "Upkeep.Exe"},
      {"POSTOS DE VENDA", "POSVD", "Checkout.exe", "Checkout.Exe"},
      {"GRAFICAS", "GRAFF", "Printshop.exe", "Printshop.Exe"},
      {"DISPLAYS", "DISPL", "Stands.exe", "Stands.Exe"},
      {"CACHECOIS", "CACHE", "Scarves.exe", "Scarves.Exe"},
  };
  return modules;
}

QString DemoModules::applicationKeyFor(const QString& fileName) {
  for (const DemoModule& module : all())
    if (QFileInfo(module.startedFile).fileName() == fileName) return module.applicationKey;
  return {};
}

}  // namespace qs
