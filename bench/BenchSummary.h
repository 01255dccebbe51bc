#pragma once

#include <QString>
#include <cmath>
#include <cstdio>

namespace qs {

// A figure as every benchmark prints it: three decimals, "nan" for none.
// The text is made from the figure rounded to thousandths once, so that what
// is printed and what is compared with a goal are the same number.
inline long long thousandths(double figure) { return std::llround(figure * 1000); }

inline QString threeDecimals(double figure) {
  if (!std::isfinite(figure)) return QStringLiteral("nan");
  const long long t = thousandths(figure);
  const long long whole = std::llabs(t) / 1000, rest = std::llabs(t) % 1000;
  return QStringLiteral("%1%2.%3")
      .arg(t < 0 ? QStringLiteral("-") : QString())
      .arg(whole)
      .arg(rest, 3, 10, QLatin1Char('0'));
}

// The one line a benchmark prints for each figure it holds against a goal:
//   summary <benchmark> <figure>: goal <= 1.300 / measured 1.120 / met
// (or MISSED). Figure and goal are compared as printed, in thousandths: a
// figure that prints 1.100 meets a goal of 1.100. scripts/bench gathers
// these lines into the table it ends with. A miss is reported, not a
// failure: the program still exits 0 for it; a benchmark fails only when its
// check of the work it timed fails.
inline bool printSummary(const char* benchmark, const QString& figure, double goal,
                         double measured) {
  const bool met = std::isfinite(measured) && thousandths(measured) <= thousandths(goal);
  std::printf("summary %s %s: goal <= %s / measured %s / %s\n", benchmark,
              figure.toUtf8().constData(), qPrintable(threeDecimals(goal)),
              qPrintable(threeDecimals(measured)), met ? "met" : "MISSED");
  std::fflush(stdout);
  return met;
}

}  // namespace qs
