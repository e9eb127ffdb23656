// Tells charts from tables among the grids of crossing rules. A table's cells hold text; a plot's
// grid lines part empty cells, with the tick labels outside. A table's drawings are its rules and
// the fills of its cells, lying on its grid; a chart's are plotted lines, curves and bars lying
// across it, or pictures filling its panels.
#include "layout/tables/chart_grids.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "model/geometry.h"

namespace {

// Grids of at least this many cells are judged by how many of them hold text...
constexpr std::size_t kMinSparseGridCells = 12;
// ...and are a plot's grid lines when fewer than this share of their cells do.
constexpr float kMinTextCellShare = 0.15f;
// Drawings other than rules and cell fills covering this share of the grid make it a chart.
constexpr float kPlotAreaShare = 0.25f;
// Pictures covering this share of the grid make it panels of pictures (pictures in a table's
// cells sit beside text and cover less).
constexpr float kPictureAreaShare = 0.5f;
// A shape's edge this close to a grid line lies on it (a cell fill drawn to the rules).
constexpr float kOnGridSlack = 3;
// A shape thinner than this either way is a rule or a tick, not a plotted shape.
constexpr float kThinShape = 3;
// A straight piece sloping by more than this either way is slanted (a plotted line).
constexpr float kSlantRise = 2;
// A shape reaching this far past an inner grid line on both sides lies across it...
constexpr float kCrossDepth = 6;
// ...and this many plotted shapes lying across grid lines make the grid a chart's (bars over the
// grid lines of their scale, a plotted line through them).
constexpr int kMinCrossingShapes = 2;

bool NearAny(float v, const std::vector<float>& bounds) {
  return std::any_of(bounds.begin(), bounds.end(),
                     [v](float b) { return std::fabs(v - b) <= kOnGridSlack; });
}

// Whether the box lies on the grid: each of its sides on a grid line (a cell or row fill).
bool LiesOnGrid(const RectF& box, const nsPDFData::CLogicTable& table) {
  return NearAny(box.x, table.colBounds) && NearAny(RightOf(box), table.colBounds) &&
         NearAny(box.y, table.rowBounds) && NearAny(BottomOf(box), table.rowBounds);
}

// Whether the group draws something plotted rather than a rule: a curve, a slanted line, or a
// filled shape wider and taller than a rule.
bool DrawsPlottedShape(const DrawGroup& group) {
  if (group.bounds.width < kThinShape || group.bounds.height < kThinShape) return false;
  if (group.filled != 0) return true;
  return std::any_of(group.items.begin(), group.items.end(), [](const auto& item) {
    return item->isCurve != 0 ||
           (item->bounds.width > kSlantRise && item->bounds.height > kSlantRise);
  });
}

bool CrossesInside(float from, float to, const std::vector<float>& bounds) {
  if (bounds.size() < 3) return false;
  return std::any_of(bounds.begin() + 1, bounds.end() - 1,
                     [&](float b) { return from + kCrossDepth < b && b < to - kCrossDepth; });
}

// Whether the box lies across an inner grid line of the table.
bool CrossesGridLine(const RectF& box, const nsPDFData::CLogicTable& table) {
  return CrossesInside(box.x, RightOf(box), table.colBounds) ||
         CrossesInside(box.y, BottomOf(box), table.rowBounds);
}

float AreaOf(const RectF& r) { return std::max(0.0f, r.width) * std::max(0.0f, r.height); }

// The area of the part of `box` inside the table, when most of the box lies inside it.
float AreaInside(const RectF& box, const RectF& table) {
  const RectF inside = IntersectRect(box, table);
  if (inside.width <= 0 || inside.height <= 0) return 0;
  const float area = AreaOf(inside);
  return area * 2 > AreaOf(box) ? area : 0;
}

// Whether some row or some column of the grid has text in each of its cells (two or more): a
// row of headings, a column of labels.
bool HasFilledLine(const nsPDFData::CLogicTable& table, const std::vector<bool>& textCells) {
  std::map<int, std::pair<int, int>> rows, columns;  // cells, cells with text
  for (std::size_t i = 0; i < table.cells.size() && i < textCells.size(); ++i) {
    const CLogicCell& cell = *table.cells[i];
    for (auto* line : {&rows[cell.firstRow], &columns[cell.firstCol]}) {
      ++line->first;
      if (textCells[i]) ++line->second;
    }
  }
  for (const auto* lines : {&rows, &columns}) {
    for (const auto& [at, counts] : *lines) {
      if (counts.first >= 2 && counts.second == counts.first) return true;
    }
  }
  return false;
}

bool SparseText(const nsPDFData::CLogicTable& table, const std::vector<bool>& textCells) {
  const std::size_t cells = table.cells.size();
  const auto withText = std::count(textCells.begin(), textCells.end(), true);
  return cells >= kMinSparseGridCells &&
         static_cast<float>(withText) < kMinTextCellShare * static_cast<float>(cells) &&
         !HasFilledLine(table, textCells);
}

bool CoveredByPlots(const nsPDFData::CLogicTable& table, const nsPDFData::CTextPage& page) {
  const float tableArea = AreaOf(table.rect);
  if (!(tableArea > 0)) return false;
  float plotted = 0;
  int crossing = 0;
  for (const DrawGroup* group : page.drawGroups) {
    if (group == nullptr || group->usedForDecoration != 0 || !DrawsPlottedShape(*group)) continue;
    if (LiesOnGrid(group->bounds, table)) continue;
    const float inside = AreaInside(group->bounds, table.rect);
    plotted += inside;
    if (inside > 0 && CrossesGridLine(group->bounds, table)) ++crossing;
  }
  if (plotted >= kPlotAreaShare * tableArea || crossing >= kMinCrossingShapes) return true;
  float pictured = 0;
  for (const ImageItem* image : page.images) {
    if (image != nullptr) pictured += AreaInside(image->rect, table.rect);
  }
  return pictured >= kPictureAreaShare * tableArea;
}

}  // namespace

bool LooksLikeChart(const nsPDFData::CLogicTable& table, const nsPDFData::CTextPage& page,
                    const std::vector<bool>& textCells) {
  return SparseText(table, textCells) || CoveredByPlots(table, page);
}
