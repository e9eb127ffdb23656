// Tells entries stacked in a ruled cell from a cell text that wraps at the cell's edge, by
// whether the next line's first word would have fit on the line before the cell's right rule.
#include "layout/tables/stacked_entries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/tables/rule_frames.h"
#include "model/geometry.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A blank between words, as a share of the line's height (a blank is about a quarter em).
constexpr float kBlankShare = 0.25f;
// A word fits only with this many line heights to spare before the wall: a writer wraps short of
// the wall by its cell padding, which is never this wide.
constexpr float kRoomShare = 1;
// A wall stands beside a line when it covers this share of the line's height.
constexpr float kWallCoverShare = 0.5f;

// The leftmost word of a line, or null.
const CTextBase* FirstWord(const CTextBase& line) {
  const CTextLine* l = nsPDFData::AsLine(&line);
  if (l == nullptr) return nullptr;
  const CTextBase* first = nullptr;
  for (const CTextBase* word : l->words) {
    if (first == nullptr || word->rect.x < first->rect.x) first = word;
  }
  return first;
}

// The x of the nearest wall right of the line's right end beside the line, or infinity.
float WallRightOf(const RectF& line, const std::vector<RectF>& walls) {
  float nearest = std::numeric_limits<float>::infinity();
  for (const RectF& wall : walls) {
    const float wallX = wall.x + wall.width / 2;
    if (wallX <= RightOf(line)) continue;
    if (OverlapHeight(wall, line) < kWallCoverShare * line.height) continue;
    nearest = std::min(nearest, wallX);
  }
  return nearest;
}

}  // namespace

std::vector<RectF> CellWalls(const CPageArea& area) {
  const float left = area.rect.x + kRuleEndSnap;
  const float right = RightOf(area.rect) - kRuleEndSnap;
  const bool columnRule =
      std::any_of(area.vRules.begin(), area.vRules.end(), [&](const std::unique_ptr<DrawItem>& r) {
        return r->ruleRect.x > left && RightOf(r->ruleRect) < right;
      });
  std::vector<RectF> walls;
  if (!columnRule) return walls;
  for (const std::unique_ptr<DrawItem>& rule : area.vRules) walls.push_back(rule->ruleRect);
  return walls;
}

bool NextWordFitsOnLine(const CTextBase& line, const CTextBase& next,
                        const std::vector<RectF>& walls) {
  const CTextBase* word = FirstWord(next);
  if (word == nullptr || walls.empty()) return false;
  const float wall = WallRightOf(line.rect, walls);
  if (!std::isfinite(wall)) return false;
  const float height = line.rect.height;
  const float end = RightOf(line.rect) + kBlankShare * height + word->rect.width;
  return end + kRoomShare * height <= wall;
}
