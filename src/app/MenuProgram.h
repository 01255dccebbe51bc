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
int runMenuProgram(int argc, char** argv, const Variant& variant);

// Ties the running window to the build's desktop entry, so that a taskbar
// shows it under the launcher's icon: the entry's name (quilletsoft-menu or
// quilletsoft-menu-srv, which Wayland and KDE match the window by) and the
// entry's icon as every window's icon. The entry's StartupWMClass is the
// program's name, the instance part of the window's WM_CLASS on X11.
// Needs a QGuiApplication.
void setDesktopIdentity(const Variant& variant);

}  // namespace qs
