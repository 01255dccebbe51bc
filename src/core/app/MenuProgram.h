#pragma once

#include "platform/Variant.h"

namespace qs {

// The whole life of one of the two programs: the application and its title,
// the station root (--root DIR or QUILLETSOFT_ROOT), the main window of the
// build and the schema data module, then the event loop. Returns the exit code.
// --help, --version and --check (see StationCheck) print their answer and
// end without a window; a command line not understood ends with exit code 2.
//
// With QUILLETSOFT_EXIT_AT_LOGIN=1 in the environment the program prints
// "login-ready" and ends as soon as the window reaches its login state. With
// QUILLETSOFT_REPORT_FIRST_FRAME=1 it prints "login-ready" there and goes on,
// then prints "first-frame" and ends once the window's first frame at the
// login state, the focus in the user field, is on the screen
// (FirstFrameReport); the start-up benchmark times that.
//
// The window itself is in a module loaded at that point (MenuWindowModule.h).
int runMenuProgram(int argc, char** argv, const Variant& variant);

// Prints a command line not understood, with the pointer to --help, on
// stderr; returns exit code 2.
int refuseCommandLine(const Variant& variant, const QString& error);

}  // namespace qs
