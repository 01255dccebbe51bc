#pragma once

namespace qs {

// What the program holds in memory (the typed password, the central
// database's credentials) stays out of core files and out of reach of other
// programs of the same user.
class ProcessHardening {
 public:
  // Linux: the process is no longer dumpable, so no core file is written and
  // no other program of the user may read its memory or trace it. Nothing
  // elsewhere. Called first thing at start.
  static void apply();
};

}  // namespace qs
