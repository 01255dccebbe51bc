#pragma once

#include "platform/Variant.h"

namespace qs {

// Ties the running window to the build's desktop entry, so that a taskbar
// shows it under the launcher's icon: the entry's name (quilletsoft-menu or
// quilletsoft-menu-srv, which Wayland and KDE match the window by) and the
// entry's icon as every window's icon. The entry's StartupWMClass is the
// program's name, the instance part of the window's WM_CLASS on X11.
// Needs a QGuiApplication.
void setDesktopIdentity(const Variant& variant);

}  // namespace qs
