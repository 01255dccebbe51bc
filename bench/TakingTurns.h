#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace qs {

// Times of two sides measured in pairs, and each pair's ratio.
struct PairedRuns {
  std::vector<double> first, second, ratios;  // ratios: first / second
};

// `pairs` runs of `first` and `second` in pairs whose order changes from pair
// to pair (the second side opens the even ones), so that neither side always
// runs on a cache the other has just warmed or cooled. False as soon as a run
// fails (nullopt).
inline bool takeTurns(int pairs, const std::function<std::optional<double>()>& first,
                      const std::function<std::optional<double>()>& second, PairedRuns& runs) {
  for (int i = 0; i < pairs; ++i) {
    std::optional<double> a, b;
    if (i % 2 == 0) {
      b = second();
      a = first();
    } else {
      a = first();
      b = second();
    }
    if (!a || !b) return false;
    runs.first.push_back(*a);
    runs.second.push_back(*b);
    runs.ratios.push_back(*a / *b);
  }
  return true;
}

}  // namespace qs
