#pragma once

namespace qs {

// What the program holds in memory (the typed password, the central
// database's credentials) stays out of core files and out of reach of other
// programs of the same user.
class ProcessHardening {
 public:
  // Linux: the process is no longer dumpable, so no core file is written and
  // no other program of the user may read its memory or trace it. Windows:
  // a crash ends the process at once, without the system's box and without
  // the dump of Windows Error Reporting (what still reaches it goes without
  // the heap). Called first thing at start.
  static void apply();
};

}  // namespace qs
