#pragma once
// Quantities as word processors store them, the space-count rule of the line passes, and the
// thresholds several flow passes share.
#include <algorithm>
#include <cmath>

namespace flow {

// Character spacing and blank widths are stored in 1/20 pt: the smallest correction there is.
constexpr float kSpacingStep = 0.05f;
// Up to this share of their own width blanks alone take up a difference between the PDF and the
// output fonts; beyond it the characters take their part too, or the line counts as mismatched.
constexpr float kBlankShare = 0.3f;
// Room kept at the end of a last line or a floating line, so that rounding never wraps it.
constexpr float kLineEndSlack = 0.4f;
// Room kept at the end of every line fitted or measured against its PDF extent.
constexpr float kLineSlack = 0.2f;
// A line whose PDF width differs from its measured width by more than this share of the
// measured width is set in an output font that does not match the PDF's.
constexpr float kMismatchShare = 0.3f;
// A gap of this many blanks or more is a tab, not blanks.
constexpr int kTabBlanks = 4;
// Multiple line spacing is stored as this many times the factor: single spacing.
constexpr float kSingleSpacing = 12;
// Lines of a paragraph stand at least this many times their largest size apart.
constexpr float kLinePitchPerSize = 1.15f;
// A box within this (points) of the height its text measures needs no other spacing.
constexpr float kHeightMatch = 0.1f;
// Text is kept this far (points) above the page's bottom edge, where it would be cut off.
constexpr float kPageBottomMargin = 1;
// A line box too short for its text grows upward by the missing height over this divisor in
// Word-like documents (the rest goes below) and over kSlideRiseDivisor on slides (centred).
constexpr float kWordRiseDivisor = 4;
constexpr float kSlideRiseDivisor = 2;
// A word processor prints a line's first glyph about this far (points, 2 twips) past its
// paragraph's left edge, rounded to its output grid. Word paragraphs sit this far left of the
// PDF's glyphs, which were printed so: each glyph then prints where the PDF has it, and a
// justified line spreads over the same frame as the PDF's did.
constexpr float kPrintedGlyphInset = 0.1f;

// To the nearest multiple of 1/20 pt: a gap written in whole twips lands within half a twip of
// where it should, never a whole twip short for a float a hair below its exact value.
inline float RoundTo20th(float value) { return std::round(value * 20.0f) / 20.0f; }

// Down (toward zero) to a multiple of 1/20 pt.
inline float TruncTo20th(float value) { return std::trunc(value * 20.0f) / 20.0f; }

// Down (toward zero) to a multiple of 1/240: multiple line spacing factors.
inline float TruncTo240th(float value) { return std::trunc(value * 240.0f) / 240.0f; }

// A multiple line spacing as readers of Word-like documents take it. The file says it in 240ths
// of a line, but some readers keep only whole percents and cut the rest off (275/240, 114.58 %,
// reads as 114 %), which moves every further line up by the lost part. The factor goes to the
// nearest whole percent, written as the fewest 240ths that read back as that percent, so both
// kinds of reader set nearly the same pitch (within a third of a percent).
inline float WholePercentMultiple(float value) {
  const long percent = std::lround(value * 100.0f);
  const long twoForty = (percent * 12 + 4) / 5;  // ceil(percent * 2.4)
  return static_cast<float>(twoForty) / 240.0f;
}

// How tall a reader sets a line of natural height `points` at a multiple spacing: the whole
// percent it keeps of the factor, applied to the line in whole twips and cut to a whole twip.
inline float MultipleLineHeight(float points, float factor) {
  const long percent = std::lround(factor * 100.0f);
  return std::floor(points * 20.0f * static_cast<float>(percent) / 100.0f) / 20.0f;
}

// A gap counts one blank more once its fraction of a blank exceeds this many hundredths...
constexpr int kRoundUpHundredths = 70;
// ...and at least one blank once it passes this share of a blank.
constexpr float kLeastBlankShare = 0.35f;

// How many blanks a gap of `t` space widths stands for: whole spaces, one more when the
// hundredths exceed kRoundUpHundredths, and at least one past kLeastBlankShare of a space.
inline int SpaceCountFor(float t) {
  if (!std::isfinite(t)) return t > 0 ? kTabBlanks : -1;
  // Far beyond a tab; keeps the integer conversion defined.
  if (t > 1.0e6f) return kTabBlanks;
  if (t < -1.0e6f) return -1;
  int n = static_cast<int>(t);
  if (static_cast<int>(t * 100.0f) % 100 > kRoundUpHundredths) n += 1;
  if (n == 0 && t > kLeastBlankShare) n = 1;
  return n;
}

// a / b, or 0 when b is zero or the quotient is not finite: a ratio that a writer would print
// must never become NaN or infinity.
inline float SafeRatio(float a, float b) {
  if (b == 0.0f) return 0.0f;
  float r = a / b;
  return std::isfinite(r) ? r : 0.0f;
}

// Whole percent from a ratio (toward zero), kept inside the integer range.
inline int TruncPercent(float ratio) {
  return static_cast<int>(std::clamp(ratio * 100.0f, -1.0e6f, 1.0e6f));
}

}  // namespace flow
