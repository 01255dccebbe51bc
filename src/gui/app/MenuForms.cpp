/*
 * Pairs a schema module with the main form that works on it, choosing both by serverBuild.
 */
#include "app/MenuForms.h"

#include "menu/TFMenuGeralPs.h"
#include "menu/TFSERVERMenuGeral.h"

namespace qs {

MenuForms MenuForms::create(const Variant& variant, const StationRoot& root, Prompter& prompter,
                            Clock& clock, ProgramStarter& starter) {
  MenuForms forms;
  if (variant.serverBuild) {
    // The module must exist before the form takes it, and it stays put on the heap when forms is
    // returned.
    forms.schema = std::make_unique<TDTVERSAOGERAL>();
    forms.form = std::make_unique<TFSERVERMenuGeral>(root, *forms.schema, prompter, clock, starter);
  } else {
    forms.schema = std::make_unique<TDTVERSAOPS>();
    forms.form = std::make_unique<TFMenuGeralPs>(root, *forms.schema, prompter, clock, starter);
  }
  return forms;
}

}  // namespace qs
