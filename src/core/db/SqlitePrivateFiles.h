#pragma once

namespace qs {

// Every file SQLite makes in this program (a database VACUUM INTO copies to,
// a journal, the write-ahead log and its index) is readable and writable by
// its owner only: they hold the central database's rows, credentials among
// them. Installed as SQLite's default file layer for the connections opened
// afterwards; a file that is already there keeps its mode.
class SqlitePrivateFiles {
 public:
  // Once per program; later calls do nothing. Nothing on Windows, where a
  // new file takes its folder's access rights.
  static void install();
};

}  // namespace qs
