#include "DemoModules.h"

namespace qs {

const QVector<DemoModule>& DemoModules::all() {
  // The started names and the copied names differ in letter case, and in two
  // rows in more: AGEND copies SalesDesk.Exe, and the report designer is
  // started from its own folder while its copy lands in Programas.
  static const QVector<DemoModule> modules = {
      {"MBASE", "Nucleus.exe", "Nucleus.Exe"},
      {"CONTA", "Ledger.exe", "Ledger.Exe"},
      {"IMOBI", "Assets.exe", "Assets.Exe"},
      {"FACTU", "Billing.exe", "Billing.Exe"},
      {"CCORR", "Accounts.exe", "Accounts.Exe"},
      {"ENCCL", "Orders.exe", "Orders.Exe"},
      {"STOCK", "Inventory.exe", "Inventory.Exe"},
      {"SALAR", "Payroll.exe", "Payroll.Exe"},
      {"ETIQU", "TAGS.exe", "Tags.Exe"},
      {"LITOG", "Plates.exe", "Plates.Exe"},
      {"REPOR", "Layouts/Layouts.exe", "Layouts.Exe"},
      {"TXTLR", "Weaving.exe", "Weaving.Exe"},
      {"CARTO", "Boxes.exe", "Boxes.Exe"},
      {"CONFX", "Garments.exe", "Garments.Exe"},
      {"CORTS", "Dies.exe", "Dies.Exe"},
      {"AGEND", "SalesDiary.exe", "SalesDesk.Exe"},
      {"ESTAP", "Prints.exe", "Prints.Exe"},
      {"MANPR", "Upkeep.exe", "Upkeep.Exe"},
      {"POSVD", "Checkout.exe", "Checkout.Exe"},
      {"GRAFF", "Printshop.exe", "Printshop.Exe"},
      {"DISPL", "Stands.exe", "Stands.Exe"},
      {"CACHE", "Scarves.exe", "Scarves.Exe"},
  };
  return modules;
}

}  // namespace qs
