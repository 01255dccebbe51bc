#pragma once

#include <QString>
#include <algorithm>
#include <vector>

#include "BenchSummary.h"

namespace qs {

// A sample's median with how far it moves: its quartiles and its range. A
// benchmark that takes turns reports the median of its per-pair ratios this
// way, so the spread of one run is read beside its figure.
struct Spread {
  double median = 0;
  double lowerQuartile = 0;
  double upperQuartile = 0;
  double min = 0;
  double max = 0;
  int count = 0;

  static Spread of(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = values[n / 2];
    s.lowerQuartile = values[n / 4];
    s.upperQuartile = values[(3 * n) / 4];
    s.min = values.front();
    s.max = values.back();
    s.count = int(n);
    return s;
  }

  // "1.083 (quartiles 1.050 to 1.112, range 0.990 to 1.240, 41)"
  QString text() const {
    return QStringLiteral("%1 (quartiles %2 to %3, range %4 to %5, %6)")
        .arg(threeDecimals(median), threeDecimals(lowerQuartile), threeDecimals(upperQuartile),
             threeDecimals(min), threeDecimals(max))
        .arg(count);
  }
};

}  // namespace qs
