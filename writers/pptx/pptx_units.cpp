// Number forms of the slide markup: each value converted the way the format counts it and held
// inside the range its schema declares.
#include "writers/pptx/pptx_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/text.h"

namespace pptx {

namespace {

constexpr double kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr double kMinInt32 = std::numeric_limits<std::int32_t>::min();

// Truncates toward zero within [low, high]; not-a-number gives 0.
std::int64_t Held(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::trunc(std::clamp(value, low, high)));
}

}  // namespace

WString Dec(std::int64_t value) {
  std::string digits = std::to_string(value);
  return WString(digits.begin(), digits.end());
}

std::int64_t PointsToEmu(float points) {
  return Held(static_cast<double>(points) * kEmuPerPoint, kMinInt32, kMaxInt32);
}

WString PointsToEmuText(float points) { return Dec(PointsToEmu(points)); }

WString PositiveEmuText(float points) {
  return Dec(std::max<std::int64_t>(0, PointsToEmu(points)));
}

WString SlideSideText(float points) {
  return Dec(std::clamp(PointsToEmu(points), kMinSlideSideEmu, kMaxSlideSideEmu));
}

WString FontSizeText(float points) {
  return Dec(Held(static_cast<double>(points) * 100, kMinFontSize, kMaxFontSize));
}

WString CharSpacingText(float points) {
  return Dec(Held(static_cast<double>(points) * 100, -kMaxCharSpacing, kMaxCharSpacing));
}

WString SpacingPointsText(float points) {
  return Dec(Held(static_cast<double>(points) * 100, 0, kMaxSpacingPoints));
}

WString SpacingPercentText(float percent) {
  return Dec(Held(static_cast<double>(percent) * 1000, 0, kMaxSpacingPercent));
}

WString TextMarginText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), 0, kMaxTextMargin));
}

WString TextIndentText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), -kMaxTextMargin, kMaxTextMargin));
}

WString LineWidthText(float points) {
  return Dec(std::clamp<std::int64_t>(PointsToEmu(points), 0, kMaxLineWidth));
}

WString OpacityText(double opacity) {
  return Dec(Held(opacity / 255.0 * kFullOpacity, 0, kFullOpacity));
}

}  // namespace pptx
