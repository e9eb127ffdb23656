// Twips, lost fractions and decimal numbers for the RTF writer.
#include "writers/rtf/rtf_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/text.h"

namespace {

// Readers take horizontal character scales from 1 to 600 percent, as the Word writer's w:w.
constexpr int kMinCharScale = 1;
constexpr int kMaxCharScale = 600;
constexpr float kTwipsPerPoint = 20;

}  // namespace

int TruncateToInt(double value) {
  // NaN fails both range tests below and would reach the cast to int, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double truncated = std::trunc(value);
  if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(truncated);
}

// The product is formed in double: 2.49 points make 49.8 twips and give 49, -2.49 points give -49.
int PlainTwips(float points) { return TruncateToInt(static_cast<double>(points) * kTwipsPerPoint); }

int RtfTwips(float points, RtfTwipsRule rule) {
  return rule == RtfTwipsRule::kNudged ? PointsToTwips(points) : PlainTwips(points);
}

// For 2.49 points the lost 0.8 twip comes back as about 0.04 points; a negative length gives a
// negative fraction.
float LostTwipFraction(float points) {
  const float twips = points * kTwipsPerPoint;
  // Testing the product also catches a finite length whose multiplication overflows float.
  if (!std::isfinite(twips)) return 0;
  return (twips - std::trunc(twips)) / kTwipsPerPoint;
}

std::string RtfInt(int value) { return std::to_string(value); }

void AppendRtfInt(std::string& out, int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  // No terminator is written, hence the append up to result.ptr.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void AppendRtfControl(std::string& out, std::string_view word, int value) {
  out += word;
  AppendRtfInt(out, value);
}

int ClampCharScale(float percent) {
  if (std::isnan(percent)) return 100;
  if (percent <= kMinCharScale) return kMinCharScale;
  if (percent >= kMaxCharScale) return kMaxCharScale;
  return static_cast<int>(percent);
}
