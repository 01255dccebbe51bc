// QuilletSoftMenu: the menu of a workstation.
#include "app/MenuProgram.h"

int main(int argc, char** argv) {
  return qs::runMenuProgram(argc, argv, qs::Variant::workstation());
}
