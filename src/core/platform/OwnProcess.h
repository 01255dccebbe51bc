#pragma once

#include <QString>

namespace qs {

// What a program learns of its own process before Qt's application object
// exists, on each system in its own way (OwnProcessPosix.cpp,
// OwnProcessWindows.cpp).
namespace OwnProcess {

// The folder of the running program file, links resolved; `argv0`'s folder
// when the system cannot say.
QString programFolder(const char* argv0);

// Windows: a GUI program has no console; when the one it was started from
// has one, standard output and error that were not redirected go to it, so
// that --help, --version and --check answer where they were asked. Nothing
// elsewhere, where a program keeps its terminal.
void attachParentConsole();

// The name of the user the process runs as, from the system's account
// (not from the environment, which another program may have set); the
// user's number where the system knows no name for it.
QString userName();

}  // namespace OwnProcess
}  // namespace qs
