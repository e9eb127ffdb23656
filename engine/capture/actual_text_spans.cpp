// Finding the marked run a glyph belongs to. Glyphs are filed by the cell of a grid their origin
// falls in and by their glyph number; a lookup searches the cell of the origin asked for, and a
// neighbour only when the origin lies within the matching distance of the cell's edge, so that
// two origins a rounding apart on either side of an edge still meet. Most glyphs of a page are
// in no run: the box around every run's glyphs turns them away first.
#include "engine/capture/actual_text_spans.h"

#include <algorithm>
#include <cmath>

#include "foundation/bidi_text.h"

namespace {

// Cells of the grid, in points: about a glyph's width, so that a cell holds a glyph or two.
constexpr float kCell = 4.0f;
// Two origins this close (points, along each axis) are one glyph's: far above the rounding of
// two runs of the same matrix products, far below any glyph's advance.
constexpr float kSameOrigin = 0.02f;

// Cells beyond this many from the origin are one cell: coordinates so far out (a hostile
// matrix) hold no text a reader sees, and a cell number must stay within a long.
constexpr float kFarthestCell = 1e12f;

long CellOf(float v) {
  return static_cast<long>(std::clamp(std::floor(v / kCell), -kFarthestCell, kFarthestCell));
}

// The cells to search along one axis: the origin's, and the neighbour whose edge it is near.
int CellsNear(float v, long cells[2]) {
  const long cell = CellOf(v);
  cells[0] = cell;
  const float within = v - static_cast<float>(cell) * kCell;
  if (within < kSameOrigin) {
    cells[1] = cell - 1;
    return 2;
  }
  if (kCell - within < kSameOrigin) {
    cells[1] = cell + 1;
    return 2;
  }
  return 1;
}

}  // namespace

std::uint64_t ActualTextSpans::CellKey(long cx, long cy, int gid) {
  std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(gid)) + (h << 6) + (h >> 2);
  return h;
}

void ActualTextSpans::Add(ActualTextSpan span) {
  if (span.glyphs.empty()) return;
  span.readsLeftward = std::any_of(span.text.begin(), span.text.end(),
                                   [](char32_t c) { return IsStrongRightToLeft(c); });
  span.charPerGlyph = span.text.size() == span.glyphs.size() && !span.readsLeftward;
  const std::size_t s = spans_.size();
  spans_.push_back(std::move(span));
  const ActualTextSpan& added = spans_.back();
  for (std::size_t g = 0; g < added.glyphs.size(); ++g) {
    const ActualTextGlyph& glyph = added.glyphs[g];
    if (!std::isfinite(glyph.x) || !std::isfinite(glyph.y)) continue;
    byCell_.emplace(CellKey(CellOf(glyph.x), CellOf(glyph.y), glyph.gid), std::make_pair(s, g));
    x0_ = std::min(x0_, glyph.x - kSameOrigin);
    y0_ = std::min(y0_, glyph.y - kSameOrigin);
    x1_ = std::max(x1_, glyph.x + kSameOrigin);
    y1_ = std::max(y1_, glyph.y + kSameOrigin);
  }
}

ActualTextSpans::Hit ActualTextSpans::Find(float x, float y, int gid) const {
  if (!(x >= x0_ && x <= x1_ && y >= y0_ && y <= y1_)) return {};
  long xs[2];
  long ys[2];
  const int nx = CellsNear(x, xs);
  const int ny = CellsNear(y, ys);
  for (int i = 0; i < ny; ++i) {
    for (int j = 0; j < nx; ++j) {
      auto [first, last] = byCell_.equal_range(CellKey(xs[j], ys[i], gid));
      for (auto it = first; it != last; ++it) {
        const ActualTextSpan& span = spans_[it->second.first];
        const ActualTextGlyph& glyph = span.glyphs[it->second.second];
        if (glyph.gid == gid && std::fabs(glyph.x - x) <= kSameOrigin &&
            std::fabs(glyph.y - y) <= kSameOrigin) {
          return {&span, it->second.second};
        }
      }
    }
  }
  return {};
}
