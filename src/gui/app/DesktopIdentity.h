#pragma once

#include "platform/Variant.h"

namespace qs {

// Ties the running window to the build's desktop entry, so that a taskbar
// shows it under the launcher's icon: the entry's name (quilletsoft-menu or
// quilletsoft-menu-srv, which Wayland and KDE match the window by) and the
// entry's icon as every window's icon. The application's name is the
// program's (QuilletSoftMenu, QuilletSoftMenu_Srv): on X11 it is the class
// part of the window's WM_CLASS, the program's file name its instance part,
// so the two programs' windows are of two classes, each its entry's
// StartupWMClass, and a taskbar never groups one under the other's launcher.
// Needs a QGuiApplication.
void setDesktopIdentity(const Variant& variant);

}  // namespace qs
