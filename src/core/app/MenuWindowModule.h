#pragma once

#include "platform/Variant.h"

namespace qs {

// The module that holds the programs' window (QuilletSoftMenuWindow): the
// forms, Qt's widgets and the pictures. The programs themselves link only Qt
// Core and Sql, so that --help, --version and --check start as a command-line
// tool does; the module is loaded when a window is wanted.
//
// Its one entry, with C linkage, runs the window's whole life and returns the
// exit code. Both sides must come from the same build.
using MenuWindowEntry = int (*)(int argc, char** argv, const Variant* variant);
inline constexpr auto kMenuWindowEntry = "qs_menu_window_run";

// Loads the module from the program's own folder, else from the folder of the
// package's private libraries relative to it (QS_WINDOW_MODULE_FROM_BIN), and
// runs it. A module that cannot be found or loaded is reported on stderr and
// ends the program with exit code 1.
int runMenuWindowModule(int argc, char** argv, const Variant& variant);

}  // namespace qs
