#pragma once

#include <QString>

namespace qs {

// Makes a file that this program has just created the owner's alone, for
// what must not be read by others (the central database's files): on Linux
// read and write for the owner only; on Windows a protected access list
// (nothing inherited from the folder) that lets the owner, SYSTEM and the
// Administrators in, and no one else. False when the system refused.
bool restrictToOwner(const QString& path);

}  // namespace qs
