#pragma once
// Number forms of PresentationML and DrawingML markup: lengths in English Metric Units, font
// sizes and spacing in hundredths of a point, each held inside the range the format declares,
// so that a strange page (a giant font, a negative box) still gives a package readers open.
#include <cstdint>

#include "foundation/wstring.h"

namespace pptx {

// English Metric Units per point.
constexpr double kEmuPerPoint = 12700.0;
// A slide side: 1 inch to 56 inches.
constexpr std::int64_t kMinSlideSideEmu = 914400;
constexpr std::int64_t kMaxSlideSideEmu = 51206400;
// A run's size, in hundredths of a point: 1 to 4000 points.
constexpr int kMinFontSize = 100;
constexpr int kMaxFontSize = 400000;
// Spacing between characters, hundredths of a point either way.
constexpr int kMaxCharSpacing = 400000;
// Line spacing and space before in hundredths of a point, and proportional line spacing in
// thousandths of a percent.
constexpr int kMaxSpacingPoints = 158400;
constexpr int kMaxSpacingPercent = 13200000;
// Paragraph margin and first-line indent in EMU.
constexpr std::int64_t kMaxTextMargin = 51206400;
// An outline's width in EMU.
constexpr std::int64_t kMaxLineWidth = 20116800;
// Opacity as DrawingML writes it: thousandths of a percent.
constexpr int kFullOpacity = 100000;

// Points as EMU, truncated toward zero and held inside 32 bits.
std::int64_t PointsToEmu(float points);
// Decimal text of PointsToEmu.
WString PointsToEmuText(float points);
// As PointsToEmuText, but a negative length (an extent, a width) is written as 0.
WString PositiveEmuText(float points);
// A slide side of the given points, within the slide sizes the format allows.
WString SlideSideText(float points);
// The sz of a run of `points` size.
WString FontSizeText(float points);
// The spc of `points` extra spacing.
WString CharSpacingText(float points);
// Spacing in points as spcPts writes it, and a percentage (100 = single) as spcPct writes it.
WString SpacingPointsText(float points);
WString SpacingPercentText(float percent);
// A paragraph's left margin (never negative) and first-line indent, in EMU.
WString TextMarginText(float points);
WString TextIndentText(float points);
// An outline width in EMU.
WString LineWidthText(float points);
// An opacity of 0..255 as thousandths of a percent.
WString OpacityText(double opacity);
// A decimal integer.
WString Dec(std::int64_t value);

}  // namespace pptx
