// QuilletSoftMenu_Srv: the menu of the server.
#include "app/MenuProgram.h"

int main(int argc, char** argv) { return qs::runMenuProgram(argc, argv, qs::Variant::server()); }
