// Column tops joined to their columns (see the header). The block above ends with the column's
// top: its last lines stand within the column's sides, nothing of the block stands beside them,
// and the column goes on right under them. Lines that merely sit above a column (a date flush
// right over the last column, a short heading) are narrower than the column's measure and stay;
// so does text over a description whose term stands in a narrow column beside it.
#include "layout/flow/column_tops.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "layout/flow/flow_geometry.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A line stands within a column when it reaches past the column's sides by at most this (points).
constexpr float kSideTolerance = 4;
// The column goes on right under its top: the gap is at most this many heights of the top's last
// line (a paragraph's usual gap, and none at all where a paragraph goes on).
constexpr float kMostGapLines = 1.0f;
// A column's top holds at least one line this share of the column's width: running text set on
// the column's measure.
constexpr float kFullLineShare = 0.9f;
// The columns before it are columns of text as it is, each at least this share of its width; a
// narrow one beside a wide one is a term beside its description, or a label beside its text.
constexpr float kPeerWidthShare = 0.5f;

// The containers (columns) of a block, or none when it holds anything else.
std::vector<CTextLine*> ColumnsOf(CTextBase* block) {
  std::vector<CTextLine*> columns;
  CTextLine* b = nsPDFData::AsLine(block);
  if (b == nullptr || b->kind != nsPDFData::kTextBlock) return {};
  for (CTextBase* child : b->children) {
    CTextLine* column = nsPDFData::AsLine(child);
    if (column == nullptr || IsTable(column)) return {};
    columns.push_back(column);
  }
  return columns;
}

bool WithinSides(const RectF& r, const CTextLine& column) {
  return r.x >= column.rect.x - kSideTolerance &&
         RightOf(r) <= RightOf(column.rect) + kSideTolerance;
}

// How many of the upper column's last children form the top of `lower`, a later column of the
// block below; 0 when they do not.
std::size_t TopRunLength(const CTextLine& upper, const CTextLine& lower) {
  const auto& children = upper.children;
  std::size_t run = 0;
  bool full = false;
  float top = 0;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const CTextBase* child = *it;
    if (IsTable(child) || !WithinSides(child->rect, lower)) break;
    full = full || child->rect.width >= kFullLineShare * lower.rect.width;
    top = child->rect.y;
    ++run;
  }
  if (run == 0 || !full) return 0;
  const CTextBase* last = children.back();
  const float gap = lower.rect.y - BottomOf(last->rect);
  if (gap > kMostGapLines * last->rect.height || gap < -kSideTolerance) return 0;
  // Nothing else of the block may stand beside the run: what comes before it ends above it.
  for (auto it = children.begin(); std::distance(it, children.end()) > static_cast<long>(run);
       ++it) {
    if (BottomOf((*it)->rect) > top + kSideTolerance) return 0;
  }
  return run;
}

// Moves the upper column's last `run` children to the head of `lower`.
void MoveTop(CTextLine& upper, CTextLine& lower, std::size_t run) {
  auto first = std::prev(upper.children.end(), static_cast<long>(run));
  lower.children.splice(lower.children.begin(), upper.children, first, upper.children.end());
  RecomputeBounds(&upper);
  RecomputeBounds(&lower);
}

// Joins the top of one of `below`'s later columns closing `above`'s last column; returns whether
// it did.
bool JoinTopOf(CTextBase* above, CTextBase* below) {
  const std::vector<CTextLine*> uppers = ColumnsOf(above);
  const std::vector<CTextLine*> lowers = ColumnsOf(below);
  if (uppers.size() != 1 || lowers.size() < 2 || uppers.front()->children.empty()) return false;
  CTextLine& upper = *uppers.front();
  if (!(upper.rect.y < lowers.front()->rect.y)) return false;
  upper.children.sort(LessByTop);
  for (std::size_t i = 1; i < lowers.size(); ++i) {
    const bool peers = std::all_of(
        lowers.begin(), lowers.begin() + static_cast<long>(i), [&](const CTextLine* before) {
          return before->rect.width >= kPeerWidthShare * lowers[i]->rect.width;
        });
    if (!peers) break;
    const std::size_t run = TopRunLength(upper, *lowers[i]);
    if (run == 0) continue;
    MoveTop(upper, *lowers[i], run);
    RecomputeBounds(nsPDFData::AsLine(above));
    RecomputeBounds(nsPDFData::AsLine(below));
    return true;
  }
  return false;
}

}  // namespace

void JoinColumnTops(nsPDFData::CTextPage& page) {
  auto& blocks = page.blocks;
  for (auto it = blocks.begin(); it != blocks.end() && std::next(it) != blocks.end();) {
    auto next = std::next(it);
    // A block whose only column gave all its lines away goes.
    if (JoinTopOf(*it, *next) && ColumnsOf(*it).front()->children.empty()) {
      it = blocks.erase(it);
      continue;
    }
    it = next;
  }
}
