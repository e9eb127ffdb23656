// Number forms of the slide markup: each value converted the way the format counts it and held
// inside the range its schema declares.
#include "writers/pptx/pptx_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pptx {

namespace {

// Both 32-bit limits are exact in a double, so clamping in floating point moves neither bound.
constexpr double kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr double kMinInt32 = std::numeric_limits<std::int32_t>::min();

// Truncates toward zero within [low, high]; not-a-number gives 0.
std::int64_t Held(double value, double low, double high) {
  // A not-a-number passes through std::clamp unchanged, and casting it to an integer is undefined,
  // so it is caught first.
  if (std::isnan(value)) return 0;
  // The clamp comes before the cast because casting a double beyond the integer's range is
  // undefined; an infinity ends at the nearer bound.
  return static_cast<std::int64_t>(std::trunc(std::clamp(value, low, high)));
}

}  // namespace

std::string Dec(std::int64_t value) { return std::to_string(value); }

std::int64_t PointsToEmu(float points) {
  // 1.5 points give 19050; lengths beyond some 169093 points stop at the 32-bit limit.
  return Held(static_cast<double>(points) * kEmuPerPoint, kMinInt32, kMaxInt32);
}

std::string PointsToEmuText(float points) { return Dec(PointsToEmu(points)); }

std::string PositiveEmuText(float points) {
  return Dec(std::max<std::int64_t>(0, PointsToEmu(points)));
}

std::string SlideSideText(float points) {
  // A zero, negative or not-a-number side becomes the one-inch minimum, never 0.
  return Dec(std::clamp(PointsToEmu(points), kMinSlideSideEmu, kMaxSlideSideEmu));
}

std::string FontSizeText(float points) {
  // 10.5 points give 1050, and a size of 0 is raised to 100.
  return Dec(Held(static_cast<double>(points) * 100, kMinFontSize, kMaxFontSize));
}

std::string CharSpacingText(float points) {
  return Dec(Held(static_cast<double>(points) * 100, -kMaxCharSpacing, kMaxCharSpacing));
}

std::string SpacingPointsText(float points) {
  return Dec(Held(static_cast<double>(points) * 100, 0, kMaxSpacingPoints));
}

std::int64_t SpacingEmu(float points) {
  constexpr std::int64_t kEmuPerHundredth = static_cast<std::int64_t>(kEmuPerPoint) / 100;
  // Truncating to hundredths before scaling is what keeps this equal to SpacingPointsText: 12.345
  // points give 1234 hundredths and so 156718 EMU, where PointsToEmu would give 156781.
  return Held(static_cast<double>(points) * 100, 0, kMaxSpacingPoints) * kEmuPerHundredth;
}

std::string SpacingPercentText(float percent) {
  return Dec(Held(static_cast<double>(percent) * 1000, 0, kMaxSpacingPercent));
}

std::string TextMarginText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), 0, kMaxTextMargin));
}

std::string TextIndentText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), -kMaxTextMargin, kMaxTextMargin));
}

std::string LineWidthText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), 0, kMaxLineWidth));
}

std::string OpacityText(double opacity) {
  // 255 gives 100000 and 128 gives 50196; values outside 0..255 end at the nearer bound.
  return Dec(Held(opacity / 255.0 * kFullOpacity, 0, kFullOpacity));
}

}  // namespace pptx
