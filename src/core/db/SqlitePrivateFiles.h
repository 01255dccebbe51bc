#pragma once

namespace qs {

// Every file SQLite makes in this program (a database VACUUM INTO copies to,
// a journal, the write-ahead log and its index) is its owner's alone
// (restrictToOwner: a mode of 0600, on Windows an access list): they hold
// the central database's rows, credentials among them. Installed as
// SQLite's default file layer for the connections opened afterwards; a file
// that is already there keeps its access.
class SqlitePrivateFiles {
 public:
  // Once per program; later calls do nothing.
  static void install();
};

}  // namespace qs
