#pragma once

#include <QString>
#include <cstdio>

namespace qs {

// The one line a benchmark prints for each figure it holds against a goal:
//   summary <benchmark> <figure>: goal <= 1.30 / measured 1.12 / met
// (or MISSED). scripts/bench gathers these lines into the table it ends with.
// A miss is reported, not a failure: the program still exits 0 for it; a
// benchmark fails only when its check of the work it timed fails.
inline bool printSummary(const char* benchmark, const QString& figure, double goal, double measured) {
  const bool met = measured <= goal;
  const int decimals = goal < 0.1 ? 4 : 2;
  std::printf("summary %s %s: goal <= %.*f / measured %.*f / %s\n", benchmark,
              figure.toUtf8().constData(), decimals, goal, decimals, measured,
              met ? "met" : "MISSED");
  std::fflush(stdout);
  return met;
}

}  // namespace qs
