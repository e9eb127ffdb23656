// Line grid: some PDF writers lay lines out in whole twips and print every position on a grid
// of a tenth of a point, a place halfway between two steps going to the lower one. A paragraph
// set at a pitch of an odd number of twips then has every other line printed a twip below where
// it was set, and its first line may be one of them. Each line of such a paragraph, less the
// pitches above it, tells where the first one stood: all of them agree to the twip, the highest
// is the first line's own. A paragraph set there (rather than where its first line was printed)
// keeps all of its lines on the twips their source had.
#include "layout/flow/line_grid.h"

#include <algorithm>
#include <cmath>

using nsPDFData::CTextLine;

namespace {

// The most the grid moves a line down: one twip (points).
constexpr float kGridRounding = 0.05f;
// Positions that agree within this (points) are the same: float noise, far below a twip.
constexpr float kSamePlace = 0.002f;
// Line boxes of one paragraph are comparable when their heights agree within this (points):
// then their tops stand the same way to their baselines. Lines of other boxes tell nothing.
constexpr float kSameBoxHeight = 0.01f;

// Where each line of the first one's box height puts the first line: its top less the pitches
// of the lines above it. Calls `visit` with each place, the first line's own first.
template <typename Visit>
void EachFirstLinePlace(const std::vector<CTextLine*>& lines, const std::vector<float>& heights,
                        Visit visit) {
  const float boxHeight = lines.front()->rect.height;
  float above = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::fabs(lines[i]->rect.height - boxHeight) <= kSameBoxHeight)
      visit(lines[i]->rect.y - above);
    above += heights[i];
  }
}

}  // namespace

float GridRoundingBelowFirstLine(const std::vector<CTextLine*>& lines,
                                 const std::vector<float>& heights) {
  if (lines.size() < 2 || heights.size() != lines.size()) return 0;
  float highest = lines.front()->rect.y;
  EachFirstLinePlace(lines, heights, [&](float at) { highest = std::min(highest, at); });
  // Lines at another pitch drift from the reader's: their places do not fall on two twips.
  bool onGrid = true;
  EachFirstLinePlace(lines, heights, [&](float at) {
    const float below = at - highest;
    onGrid = onGrid && (below < kSamePlace || std::fabs(below - kGridRounding) < kSamePlace);
  });
  return onGrid ? lines.front()->rect.y - highest : 0;
}
