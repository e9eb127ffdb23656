#pragma once
// Positions cut to whole points. Drawing coordinates come from the PDF and may be anything, so
// the cut clamps first: a float-to-int conversion out of range is undefined.
#include <cmath>

constexpr int kWholePointLimit = 1 << 30;

inline int WholePoints(double value) {
  if (std::isnan(value)) return 0;
  if (value >= kWholePointLimit) return kWholePointLimit;
  if (value <= -kWholePointLimit) return -kWholePointLimit;
  return static_cast<int>(value);  // truncates toward zero
}
