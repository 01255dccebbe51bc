#pragma once

#include <memory>

#include "menu/MenuGeralForm.h"
#include "platform/Variant.h"
#include "schema/SchemaModule.h"

namespace qs {

class Clock;
class Prompter;
class ProgramStarter;
class StationRoot;

// The schema data module and the main form of one build, under the names
// that build gives them. The form refers to the module: destroy it first.
struct MenuForms {
  std::unique_ptr<SchemaModule> schema;
  std::unique_ptr<MenuGeralForm> form;

  static MenuForms create(const Variant& variant, const StationRoot& root, Prompter& prompter,
                          Clock& clock, ProgramStarter& starter);
};

}  // namespace qs
