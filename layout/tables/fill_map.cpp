// The fill map paints every filled shape of a page, in drawing order, into a grid of whole points,
// each point holding the index of the colour that ends up on top there. A table cell then reads
// its background from the points inside it, as the page shows it, however the shapes were drawn
// (one rectangle per cell, stripes per row, or a background with cells painted over it).
#include "layout/tables/fill_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>

#include "layout/flow/flow_geometry.h"

namespace {

bool GroupLessByItemNumber(const DrawGroup* a, const DrawGroup* b) {
  return a->displayItemNo < b->displayItemNo;
}

// The whole-point span [start, start + length) of a shape side, cut to [0, limit]; the clamp
// comes before any conversion to int.
void Span(float start, float length, int limit, int& from, int& to) {
  const double s = std::trunc(static_cast<double>(start));
  const double e = s + std::trunc(static_cast<double>(length));
  from = static_cast<int>(std::clamp(s, 0.0, static_cast<double>(limit)));
  to = static_cast<int>(std::clamp(e, 0.0, static_cast<double>(limit)));
}

}  // namespace

std::uint16_t FillMap::At(int x, int y) const {
  // Widened first: a far point minus the origin must not overflow.
  const long long col = static_cast<long long>(x) - left;
  const long long row = static_cast<long long>(y) - top;
  if (col < 0 || row < 0 || col >= width || row >= height) return 0;
  return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(col)];
}

std::uint16_t FillMap::OneIndexIn(long long x0, long long x1, long long y0, long long y1) const {
  if (x0 >= x1 || y0 >= y1) return 0;
  if (x0 < left || y0 < top || x1 > static_cast<long long>(left) + width ||
      y1 > static_cast<long long>(top) + height)
    return 0;
  const std::size_t rowLength = static_cast<std::size_t>(x1 - x0);
  const std::uint16_t index = cells[static_cast<std::size_t>(y0 - top) * width + (x0 - left)];
  if (index == 0) return 0;
  for (long long y = y0; y < y1; ++y) {
    const std::uint16_t* row =
        cells.data() + static_cast<std::size_t>(y - top) * width + (x0 - left);
    if (std::any_of(row, row + rowLength, [index](std::uint16_t here) { return here != index; }))
      return 0;
  }
  return index;
}

namespace {

// One shape's whole-point span on the page and the colour index it paints.
struct PaintedSpan {
  int x0, x1, y0, y1;
  std::uint16_t index;
};

}  // namespace

bool BuildFillMap(FillMap& map, FillColourList& colours, std::vector<DrawGroup*>& shapes,
                  float width, float height) {
  // The cells keep their memory: a map used again for the next page paints in memory already
  // touched, which costs far less than fresh memory's first touch.
  map.left = map.top = map.width = map.height = 0;
  if (shapes.empty() || !std::isfinite(width) || !std::isfinite(height) || !(width >= 1) ||
      !(height >= 1) ||
      static_cast<double>(width) * static_cast<double>(height) >
          static_cast<double>(kMaxFillMapCells)) {
    map.cells.clear();
    return false;
  }
  const int pageWidth = static_cast<int>(width);
  const int pageHeight = static_cast<int>(height);

  std::stable_sort(shapes.begin(), shapes.end(), GroupLessByItemNumber);
  // Looked up by value: a page of shaded strips brings thousands of colours, and a linear
  // search per shape would make the map quadratic. The list itself starts empty here.
  colours.clear();
  std::map<std::array<double, 4>, int> known;
  std::vector<PaintedSpan> spans;
  spans.reserve(shapes.size());
  int left = pageWidth, top = pageHeight, right = 0, bottom = 0;
  for (const DrawGroup* shape : shapes) {
    auto channel = [](double v) {
      return std::isnan(v) ? 0.0 : v;
    };  // NaN would break the map's order
    const std::array<double, 4> key{channel(shape->red), channel(shape->green),
                                    channel(shape->blue), channel(shape->alpha)};
    int index = 0;
    if (auto found = known.find(key); found != known.end()) {
      index = found->second;
    } else if (colours.size() + 1 < kFillIndexOverflow) {
      colours.push_back({key[0], key[1], key[2], key[3]});
      index = static_cast<int>(colours.size());
      known.emplace(key, index);
    } else {
      index = kFillIndexOverflow;
    }
    const RectF& b = shape->bounds;
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) ||
        !std::isfinite(b.height))
      continue;
    PaintedSpan span{0, 0, 0, 0, static_cast<std::uint16_t>(index)};
    Span(b.x, b.width, pageWidth, span.x0, span.x1);
    Span(b.y, b.height, pageHeight, span.y0, span.y1);
    if (span.x0 >= span.x1 || span.y0 >= span.y1) continue;  // paints no point
    left = std::min(left, span.x0);
    top = std::min(top, span.y0);
    right = std::max(right, span.x1);
    bottom = std::max(bottom, span.y1);
    spans.push_back(span);
  }
  std::stable_sort(shapes.begin(), shapes.end(), LessGroupByTop);
  if (spans.empty()) {
    map.cells.clear();
    return true;  // a map of nothing: every point is empty
  }

  // Painted in drawing order into the box they cover, so the last shape over a point wins. A
  // shape covering the whole box (a page background) hides the shapes before it and the empty
  // map under it: painting starts there, on the memory as the last page left it.
  map.left = left;
  map.top = top;
  map.width = right - left;
  map.height = bottom - top;
  const std::size_t size =
      static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height);
  const auto coversBox = [&](const PaintedSpan& span) {
    return span.x0 == left && span.y0 == top && span.x1 == right && span.y1 == bottom;
  };
  const auto lastCovering = std::find_if(spans.rbegin(), spans.rend(), coversBox);
  if (lastCovering != spans.rend()) {
    map.cells.resize(size);
    spans.erase(spans.begin(), std::prev(lastCovering.base()));
  } else {
    map.cells.assign(size, 0);
  }
  // A shape's first row is painted point by point and its other rows copied from it, a block at
  // a time: a shaded band or a page background covers tens of thousands of points.
  auto rowStart = [&map, top, left](int row, int x0) {
    return map.cells.begin() + static_cast<std::ptrdiff_t>(row - top) * map.width + (x0 - left);
  };
  for (const PaintedSpan& span : spans) {
    const int length = span.x1 - span.x0;
    const auto first = rowStart(span.y0, span.x0);
    std::fill_n(first, length, span.index);
    for (int row = span.y0 + 1; row < span.y1; ++row)
      std::copy_n(first, length, rowStart(row, span.x0));
  }
  return true;
}
