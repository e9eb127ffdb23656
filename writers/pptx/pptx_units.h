#pragma once
// Number forms of PresentationML and DrawingML markup: lengths in English Metric Units, font
// sizes and spacing in hundredths of a point, each held inside the range the format declares,
// so that a strange page (a giant font, a negative box) still gives a package readers open.
// The texts are ASCII digits, for markup built as UTF-8.
#include <cstdint>
#include <string>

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
std::string PointsToEmuText(float points);
// As PointsToEmuText, but a negative length (an extent, a width) is written as 0.
std::string PositiveEmuText(float points);
// A slide side of the given points, within the slide sizes the format allows.
std::string SlideSideText(float points);
// The sz of a run of `points` size.
std::string FontSizeText(float points);
// The spc of `points` extra spacing.
std::string CharSpacingText(float points);
// Spacing in points as spcPts writes it, and a percentage (100 = single) as spcPct writes it.
std::string SpacingPointsText(float points);
std::string SpacingPercentText(float percent);
// Spacing in points as EMU, from the whole hundredths of a point spcPts writes: a length that
// stands in for written spacing (a cell margin for an empty paragraph) matches it exactly.
std::int64_t SpacingEmu(float points);
// A paragraph's left margin (never negative) and first-line indent, in EMU.
std::string TextMarginText(float points);
std::string TextIndentText(float points);
// An outline width in EMU.
std::string LineWidthText(float points);
// An opacity of 0..255 as thousandths of a percent.
std::string OpacityText(double opacity);
// A decimal integer.
std::string Dec(std::int64_t value);

}  // namespace pptx
