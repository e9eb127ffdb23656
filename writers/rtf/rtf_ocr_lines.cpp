// Vertical and horizontal placement of recognised lines. Spacings are written as truncated
// twips; the callers carry the lost fractions into the next spacing so that a page of many
// lines does not drift upward.
#include "writers/rtf/rtf_ocr_lines.h"

#include <algorithm>
#include <cmath>

#include "writers/rtf/rtf_numbers.h"

namespace {

// A gap of exactly this many points over the line height is left to spacer paragraphs alone.
constexpr float kSpacerOnlyGap = 4;
// A proportional spacing is a multiple of single spacing, 12 points.
constexpr float kSingleSpacingPoints = 12;
// Spacer paragraphs are ten points high; a rest below four points waits as "space before".
constexpr int kSpacerStepPoints = 10;
constexpr float kSmallestSpacer = 4;

float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

std::string Spacer(int twips, bool inTable) {
  return std::string("\\pard") + (inTable ? "\\intbl" : "") + "\\sl-" + RtfInt(twips) +
         "\\slmult0\\par";
}

std::string TenPointSpacers(int count, bool inTable) {
  std::string text;
  for (int i = 0; i < count; ++i) text += Spacer(kSpacerStepPoints * 20, inTable);
  return text;
}

// Whole ten-point steps in `gap`, none for a gap that is not a positive number.
int TenPointSteps(float gap) {
  if (!(gap > 0)) return 0;
  return TruncateToInt(gap) / kSpacerStepPoints;
}

}  // namespace

RtfLineSpacing ChooseLineSpacing(float distance, float height, float size) {
  distance = Finite(distance);
  height = Finite(height);
  if (distance <= 0) return {0, false};
  if (height <= 0) return {distance, false};
  if (height < distance) {
    if (distance - height == kSpacerOnlyGap) return {0, false};
    return {height, false};
  }
  if (size > distance) return {distance / height * kSingleSpacingPoints, true};
  return {distance, false};
}

std::string BuildOcrParagraphHeader(RtfRunState& state, const RtfLineSpacing& spacing, float left,
                                    int scale, bool inTable, const std::vector<int>& tabStops) {
  std::string text = "\\pard";
  if (inTable) text += "\\intbl";
  text += "\\charscalex" + RtfInt(ClampCharScale(static_cast<float>(scale)));
  const int twips = std::max(0, PlainTwips(Finite(spacing.spacing)));
  text += spacing.proportional ? "\\sl" + RtfInt(twips) + "\\slmult1"
                               : "\\sl-" + RtfInt(twips) + "\\slmult0";
  if (state.pendingSpace) {
    text += "\\sb" + RtfInt(std::max(0, PlainTwips(state.pendingValue)));
    state.pendingSpace = false;
    state.pendingValue = 0;
  }
  // Every stop goes before the text: readers may ignore a stop given after text has begun.
  left = Finite(left);
  const bool tabToLeft = TruncateToInt(left) > 0;
  std::vector<int> stops = tabStops;
  if (tabToLeft) stops.push_back(PlainTwips(left));
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  for (int stop : stops) text += "\\tx" + RtfInt(stop);
  if (tabToLeft) {
    text += " \\tab";
  } else if (!stops.empty()) {
    text += ' ';  // ends the last control word before the line's text
  }
  return text;
}

std::string BuildVerticalSpacer(RtfRunState& state, float target, float current, float carry,
                                bool inTable) {
  std::string text = FlushPendingSpace(state, inTable);
  const float gap = Finite(target - current + carry);
  const int steps = TenPointSteps(gap);
  text += TenPointSpacers(steps, inTable);
  if (gap > 0) {
    const float rest = gap - static_cast<float>(kSpacerStepPoints * steps);
    if (rest < kSmallestSpacer) {
      state.pendingSpace = rest > 0;
      state.pendingValue = rest;
    } else {
      text += Spacer(PlainTwips(rest), inTable);
    }
  }
  return text;
}

std::string BuildSectionGapSpacer(RtfRunState& state, float gap, float carry) {
  gap = Finite(gap);
  if (gap <= 0) {
    state.pendingSpace = false;
    state.pendingValue = 0;
    return std::string();
  }
  const float total = gap + Finite(carry);
  const int steps = TenPointSteps(total);
  std::string text = TenPointSpacers(steps, false);
  const int rest = PlainTwips(total - static_cast<float>(kSpacerStepPoints * steps));
  if (rest > 0) text += Spacer(rest, false);
  return text;
}

std::string FlushPendingSpace(RtfRunState& state, bool inTable) {
  std::string text;
  if (state.pendingSpace) {
    const int twips = PlainTwips(state.pendingValue);
    if (twips > 0) text = Spacer(twips, inTable);
  }
  state.pendingSpace = false;
  state.pendingValue = 0;
  return text;
}

int WordGapTabStop(float tabX) { return PlainTwips(Finite(tabX)); }

std::string BuildWordGapText(int spacesAfter) {
  if (spacesAfter < 0) return "\\tab ";
  return std::string(static_cast<std::size_t>(std::max(spacesAfter, 1)), ' ');
}
