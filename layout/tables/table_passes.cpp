// The page-level table passes. A search builds a grid in every frame of crossing rules and keeps
// it only when it looks like a table: at least two rows and two columns, text in two cells, and no
// cell covering most of the table (that is a box around text, not a table), and not a chart (a
// plot's grid lines, framed panels of plots or pictures: chart_grids). A kept table takes
// the text in its cells out of the page flow and marks the stretches of page rules it used, so
// that those can leave the page's drawings afterwards and stay out of the picture crops. Areas the
// user marked become tables as they are, rotated with the page first; one over turned text is read
// turned upright, as a table printed sideways is.
#include "layout/tables/table_passes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <span>

#include "layout/tables/border_grid.h"
#include "layout/tables/cell_contents.h"
#include "layout/tables/chart_grids.h"
#include "layout/tables/data_structure_grid.h"
#include "layout/tables/fill_map.h"
#include "layout/tables/fill_rows.h"
#include "layout/tables/individual_data_grid.h"
#include "layout/tables/rule_bands.h"
#include "layout/tables/sheet_grid.h"
#include "layout/tables/sideways_tables.h"
#include "layout/tables/whole_points.h"
#include "model/geometry.h"

namespace {

// A table needs at least two rows and two columns, so three boundaries each way.
constexpr std::size_t kMinTableBoundaries = 3;
// A table is kept once this many of its cells hold text.
constexpr int kMinCellsWithText = 2;
// A cell covering more than this share of the table both ways makes it a box, not a table.
constexpr float kBoxCellShare = 0.7f;
// A used stretch reaching within this of a piece's end takes the piece up to that end.
constexpr float kStretchEndSlack = 0.1f;
// Line tops this close are one text row.
constexpr float kSameTopSlack = 2;
// A ruled cell lumps rows of text together when it holds lines at this many heights or more.
constexpr std::size_t kMinLumpedRows = 2;
// Ruled cells spanning columns whose text stands in the columns lump the columns together when
// at least this many of them do.
constexpr std::size_t kMinLumpedColumnRows = 2;
// Coordinates beyond this are no page's; bounded, so the whole-point rotation cannot overflow.
constexpr float kCoordinateLimit = 1.0e7f;
// Tables nested in cells are looked for this many levels deep; deeper drawings stay text.
constexpr int kMaxNestingDepth = 4;
// The content order given to a nested table whose text is not found: after every word.
constexpr int kTableItemNo = 65535;

struct PageRules {
  RuleList h;
  RuleList v;
};

// The fill map of the page, when it has shapes and a sane size; painted in memory kept from an
// earlier page when the caller keeps some, else in a map of its own.
struct PageFills {
  explicit PageFills(FillMap* kept) : map(kept != nullptr ? *kept : own) {}
  PageFills(const PageFills&) = delete;
  PageFills& operator=(const PageFills&) = delete;

  FillMap own;
  FillMap& map;
  FillColourList colours;
  bool built = false;
  const FillMap* Map() const { return built ? &map : nullptr; }
};

void BuildPageFills(PageFills& fills, nsPDFData::CTextPage* page, std::vector<DrawGroup*>& shapes) {
  fills.built =
      BuildFillMap(fills.map, fills.colours, shapes, page->rect.width + 1, page->rect.height + 1);
}

// The steps after a table is kept: its text moves into the cells, its rules are marked used.
void FillKeptTable(nsPDFData::CTextPage* page, CPageArea& area, const PageRules& rules,
                   std::vector<DrawGroup*>& shapes, const PageFills& fills) {
  // The views become the cells' contents: they are made in the page's arena.
  BlockList copies(page->arena);
  CollectBlocksInRect(copies, page, area.rect);
  AttachPageRules(area, rules.h, rules.v);
  FillTableCells(*area.table, copies, area, shapes, fills.Map(), fills.colours);
  RemoveMovedWords(copies, page->blocks);
  RemoveNestedTableBlocks(*area.table, page->blocks);
  for (DrawItem* rule : area.attachedHRules) MarkRuleUse(*rule, area);
  for (DrawItem* rule : area.attachedVRules) MarkRuleUse(*rule, area);
}

// Whether the table is kept, by where the text of its area lies: `blocks`, the page's blocks in
// the area (sorted here by top).
bool Accepts(const nsPDFData::CLogicTable& table, std::vector<nsPDFData::CTextBase*>& blocks) {
  if (table.colBounds.size() < kMinTableBoundaries || table.rowBounds.size() < kMinTableBoundaries)
    return false;
  std::stable_sort(blocks.begin(), blocks.end(), nsPDFData::LessByTop);
  int sum = 0;
  for (const auto& cell : table.cells) {
    const int has = CellHasText(*cell, table, blocks);
    if (has < 0) return false;
    sum += has;
    if (sum >= kMinCellsWithText) return true;
  }
  return false;
}

// Which of the table's cells hold text, in the order of its cells (blocks sorted by top).
// CellHasText passes over the blocks ending above the cell; those are found by a binary search
// of the highest bottom reached so far, so that a cell's look starts where its rows begin.
std::vector<bool> CellsWithText(const nsPDFData::CLogicTable& table,
                                std::span<nsPDFData::CTextBase* const> blocks) {
  // reach[i]: the greatest bottom among blocks[0..i]; a bottom that is not a number is never
  // passed over, so from there on nothing is.
  std::vector<float> reach;
  reach.reserve(blocks.size());
  float lowest = -std::numeric_limits<float>::infinity();
  for (const nsPDFData::CTextBase* block : blocks) {
    const float bottom = BottomOf(block->rect);
    lowest = std::isnan(bottom) ? std::numeric_limits<float>::infinity() : std::max(lowest, bottom);
    reach.push_back(lowest);
  }
  std::vector<bool> holds;
  holds.reserve(table.cells.size());
  for (const auto& cell : table.cells) {
    // Every block before `first` ends above the cell's top, which CellHasText would skip.
    const float top = CellRect(*cell, table).y;
    const auto first =
        std::partition_point(reach.begin(), reach.end(), [top](float r) { return r < top; });
    holds.push_back(CellHasText(*cell, table, blocks.subspan(first - reach.begin())) > 0);
  }
  return holds;
}

// Accepts, for a table found in a frame of crossing rules, which must also not be a chart.
bool AcceptsFramed(const nsPDFData::CLogicTable& table, std::vector<nsPDFData::CTextBase*>& blocks,
                   const nsPDFData::CTextPage& page) {
  return Accepts(table, blocks) && !LooksLikeChart(table, page, CellsWithText(table, blocks));
}

// The page's own blocks lying mostly in `rect` (as CollectBlocksInRect picks them), in the page's
// order. Whether a table is kept depends only on where its text lies, so the tests read the blocks
// themselves: a page tries many frames, and views of their text (copies of every line's word
// list) are made only for the tables kept.
std::vector<nsPDFData::CTextBase*> PageBlocksIn(const nsPDFData::CTextPage& page,
                                                const RectF& rect) {
  std::vector<nsPDFData::CTextBase*> blocks;
  blocks.reserve(page.blocks.size());
  for (nsPDFData::CTextBase* object : page.blocks) {
    const nsPDFData::CTextLine* block = nsPDFData::AsLine(object);
    if (block != nullptr && LiesMostlyIn(block->rect, rect)) blocks.push_back(object);
  }
  return blocks;
}

// Finite, and within kCoordinateLimit.
bool Finite(const RectF& r) {
  for (float v : {r.x, r.y, r.width, r.height}) {
    if (!std::isfinite(v) || std::fabs(v) > kCoordinateLimit) return false;
  }
  return true;
}

// A marked area (outside input) that can be worked on: finite, and overlapping the page.
bool UsableMarkedArea(const CPageArea& area, float pageWidth, float pageHeight) {
  if (!Finite(area.rect) || !(area.rect.width > 0) || !(area.rect.height > 0)) return false;
  for (const AreaRuleList* rules : {&area.hRules, &area.vRules}) {
    for (const std::unique_ptr<DrawItem>& rule : *rules) {
      if (rule == nullptr || !Finite(rule->ruleRect)) return false;
    }
  }
  const RectF page{0, 0, pageWidth, pageHeight};
  return OverlapWidth(area.rect, page) > 0 && OverlapHeight(area.rect, page) > 0;
}

// The block views of one table build, in an arena of their own that frees them when the build is
// done: a page tries many frames, and none of their views outlives the try.
class BlockCopies {
 public:
  BlockCopies() = default;
  BlockCopies(const BlockCopies&) = delete;
  BlockCopies& operator=(const BlockCopies&) = delete;
  BlockList& List() { return list_; }

 private:
  nsPDFData::NodeArena arena_;
  BlockList list_{arena_};
};

// The table of a frame or area by the builder the options choose: the individual-data builder
// before the data-structure builder, the border builder when neither is chosen. The text builders
// rearrange their own copies of the area's text into rows; those are gone afterwards, so any
// acceptance test still sees the page's blocks as they are.
std::unique_ptr<nsPDFData::CLogicTable> BuildTableWith(const TableGridOptions& grids,
                                                       const nsPDFData::CTextPage& page,
                                                       CPageArea& area) {
  if (!grids.individualDataGrid && !grids.dataStructureGrid) return BuildTableByBorders(area);
  BlockCopies rows;
  CollectBlocksInRect(rows.List(), &page, area.rect);
  if (grids.individualDataGrid) return BuildTableByIndividualData(rows.List(), area, page);
  return BuildTableByDataStructure(rows.List(), area, page);
}

// The table the border builder makes of the frame, when it holds text and is accepted; null
// otherwise.
std::unique_ptr<nsPDFData::CLogicTable> AcceptedBorderTable(const nsPDFData::CTextPage& page,
                                                            CPageArea& frame) {
  std::vector<nsPDFData::CTextBase*> blocks = PageBlocksIn(page, frame.rect);
  if (blocks.empty()) return nullptr;
  std::unique_ptr<nsPDFData::CLogicTable> table = BuildTableByBorders(frame);
  if (table == nullptr || !AcceptsFramed(*table, blocks, page)) return nullptr;
  return table;
}

// Whether the rule lies wholly inside the rectangle.
bool RuleWithin(const DrawItem& rule, const RectF& rect) {
  const RectF& r = rule.ruleRect;
  return r.x >= rect.x && r.y >= rect.y && RightOf(r) <= RightOf(rect) &&
         BottomOf(r) <= BottomOf(rect);
}

// The page rules lying wholly inside the rectangle, in their order.
PageRules RulesInside(const PageRules& rules, const RectF& rect) {
  PageRules inside;
  for (DrawItem* rule : rules.h) {
    if (RuleWithin(*rule, rect)) inside.h.push_back(rule);
  }
  for (DrawItem* rule : rules.v) {
    if (RuleWithin(*rule, rect)) inside.v.push_back(rule);
  }
  return inside;
}

// The page rules that may lie inside one of the rectangles: those inside the span of all of
// them (a rule inside one lies inside that span), in their order.
PageRules RulesInsideSpan(const PageRules& rules, const std::vector<RectF>& rects) {
  // An edge that is not a number holds no rule (no comparison with it holds), so it is left out.
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  float left = kInfinity, top = kInfinity, right = -kInfinity, bottom = -kInfinity;
  for (const RectF& rect : rects) {
    if (rect.x < left) left = rect.x;
    if (rect.y < top) top = rect.y;
    if (RightOf(rect) > right) right = RightOf(rect);
    if (BottomOf(rect) > bottom) bottom = BottomOf(rect);
  }
  PageRules inside;
  auto within = [&](const DrawItem* rule) {
    const RectF& r = rule->ruleRect;
    return r.x >= left && r.y >= top && RightOf(r) <= right && BottomOf(r) <= bottom;
  };
  for (DrawItem* rule : rules.h) {
    if (within(rule)) inside.h.push_back(rule);
  }
  for (DrawItem* rule : rules.v) {
    if (within(rule)) inside.v.push_back(rule);
  }
  return inside;
}

// The content order of the text a rectangle holds: the lowest first item of the page blocks
// lying in it.
int FirstItemIn(const nsPDFData::CTextPage& page, const RectF& rect) {
  int first = kTableItemNo;
  for (const nsPDFData::CTextBase* object : page.blocks) {
    const nsPDFData::CTextLine* block = nsPDFData::AsLine(object);
    if (block != nullptr && LiesMostlyIn(block->rect, rect))
      first = std::min(first, block->firstItemNo);
  }
  return first;
}

// A table placed in the page's blocks as a block of its own (a block holding a paragraph holding
// the table), where the table passes find it among the text of the table around it.
void AddTableBlock(nsPDFData::CTextPage* page, nsPDFData::CLogicTable* table, int firstItemNo) {
  nsPDFData::CTextLine* paragraph =
      page->arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextParagraph);
  paragraph->children.push_back(table);
  paragraph->rect = table->rect;
  paragraph->firstItemNo = firstItemNo;
  nsPDFData::CTextLine* block = page->arena.Make<nsPDFData::CTextLine>(nsPDFData::kTextBlock);
  block->children.push_back(paragraph);
  block->rect = table->rect;
  block->firstItemNo = firstItemNo;
  page->blocks.push_back(block);
}

// Tables drawn inside the cells of a kept ruled table: the rules wholly inside a cell, clear of
// its sides, are framed and built like the page's, and a table kept there (its own nested
// tables first) takes its text out of the page flow and goes back into the page's blocks as a
// table block. Filling the table around it then moves that block into the cell, so the cell
// holds the nested table with its cells instead of their words as lines.
void PlaceNestedTables(nsPDFData::CTextPage* page, const nsPDFData::CLogicTable& table,
                       const PageRules& rules, std::vector<DrawGroup*>& shapes,
                       const PageFills& fills, int depth) {
  if (depth > kMaxNestingDepth) return;
  std::vector<RectF> inners;
  inners.reserve(table.cells.size());
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    RectF inner = CellRect(*cell, table);
    inner = {inner.x + kRuleEndSnap, inner.y + kRuleEndSnap, inner.width - 2 * kRuleEndSnap,
             inner.height - 2 * kRuleEndSnap};
    if (!(inner.width > 0) || !(inner.height > 0)) continue;
    inners.push_back(inner);
  }
  // Each cell looks only at the rules within the cells' span, not at every rule of the page.
  const PageRules nearby = RulesInsideSpan(rules, inners);
  for (const RectF& inner : inners) {
    const PageRules inside = RulesInside(nearby, inner);
    if (inside.h.empty() || inside.v.empty()) continue;
    for (std::unique_ptr<CPageArea>& frame :
         BuildTableFrames(inside.h, inside.v, page->drawGroups)) {
      std::unique_ptr<nsPDFData::CLogicTable> nested = AcceptedBorderTable(*page, *frame);
      if (nested == nullptr) continue;
      PlaceNestedTables(page, *nested, inside, shapes, fills, depth + 1);
      const int firstItemNo = FirstItemIn(*page, frame->rect);
      frame->table = std::move(nested);
      FillKeptTable(page, *frame, inside, shapes, fills);
      AddTableBlock(page, page->arena.Adopt(std::move(frame->table)), firstItemNo);
    }
  }
}

// The distinct tops of the lines of pieces, ascending, into `distinct` (emptied first; sorts
// `tops` on the way).
void LineTops(std::vector<float>& tops, std::vector<float>& distinct) {
  std::sort(tops.begin(), tops.end());
  distinct.clear();
  for (float top : tops) {
    if (distinct.empty() || top - distinct.back() > kSameTopSlack) distinct.push_back(top);
  }
}

// How many tops of `a` have one of `b` within the slack.
int SharedTops(const std::vector<float>& a, const std::vector<float>& b) {
  return static_cast<int>(std::count_if(a.begin(), a.end(), [&](float top) {
    return std::any_of(b.begin(), b.end(),
                       [&](float other) { return std::fabs(top - other) <= kSameTopSlack; });
  }));
}

// Whether the rules are coarser than the text: some ruled row holds, in two or more of its
// cells, lines at the same two or more heights (rows of text lumped into one ruled row).
// `pieces`: the page's pieces of text in the table's rectangle.
bool TextRowsFinerThanRules(const nsPDFData::CLogicTable& table,
                            const std::vector<GridPiece>& pieces) {
  // The pieces' centres, by height, so that each cell looks only at the pieces of its own rows.
  struct Centre {
    float x, y, top;
  };
  std::vector<Centre> centres;
  centres.reserve(pieces.size());
  for (const GridPiece& piece : pieces) {
    const Centre c{piece.rect.x + piece.rect.width / 2, piece.rect.y + piece.rect.height / 2,
                   piece.rect.y};
    // A centre that is not a number lies in no cell.
    if (!std::isnan(c.x) && !std::isnan(c.y)) centres.push_back(c);
  }
  std::sort(centres.begin(), centres.end(),
            [](const Centre& a, const Centre& b) { return a.y < b.y; });
  std::map<int, std::vector<std::vector<float>>> cellTopsByRow;
  // Room for every cell's tops, kept from cell to cell; a cell's distinct tops are copied out
  // only when they lump rows.
  std::vector<float> tops;
  std::vector<float> distinct;
  for (const auto& cell : table.cells) {
    const RectF r = CellRect(*cell, table);
    tops.clear();
    auto at = std::lower_bound(centres.begin(), centres.end(), r.y,
                               [](const Centre& c, float y) { return c.y < y; });
    for (; at != centres.end() && at->y < BottomOf(r); ++at) {
      if (at->x >= r.x && at->x < RightOf(r)) tops.push_back(at->top);
    }
    LineTops(tops, distinct);
    if (distinct.size() >= kMinLumpedRows) cellTopsByRow[cell->firstRow].push_back(distinct);
  }
  for (const auto& [row, cells] : cellTopsByRow) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      for (std::size_t j = i + 1; j < cells.size(); ++j) {
        if (SharedTops(cells[i], cells[j]) >= static_cast<int>(kMinLumpedRows)) return true;
      }
    }
  }
  return false;
}

// How a ruled table's rules are coarser than its text: not, rows of text lumped into ruled rows,
// or columns of text lumped into cells spanning columns.
enum class CoarseRules { kNo, kDown, kAcross };

// The column of the table's grid that holds x (1-based), or 0 outside the grid.
int GridColumnAt(const nsPDFData::CLogicTable& table, float x) {
  const auto& bounds = table.colBounds;
  const auto at = std::upper_bound(bounds.begin(), bounds.end(), x);
  if (at == bounds.begin() || at == bounds.end()) return 0;
  return static_cast<int>(at - bounds.begin());
}

// Whether pieces of text on one line of the cell stand in two columns of the table's grid.
bool HoldsTextInTwoColumns(const CLogicCell& cell, const nsPDFData::CLogicTable& table,
                           const std::vector<GridPiece>& pieces) {
  const RectF r = CellRect(cell, table);
  std::vector<const GridPiece*> inside;
  for (const GridPiece& piece : pieces) {
    if (LiesMostlyIn(piece.rect, r)) inside.push_back(&piece);
  }
  for (std::size_t i = 0; i < inside.size(); ++i) {
    for (std::size_t j = i + 1; j < inside.size(); ++j) {
      const RectF& a = inside[i]->rect;
      const RectF& b = inside[j]->rect;
      if (std::fabs(a.y - b.y) > kSameTopSlack) continue;
      const int columnA = GridColumnAt(table, a.x + a.width / 2);
      const int columnB = GridColumnAt(table, b.x + b.width / 2);
      if (columnA != 0 && columnB != 0 && columnA != columnB) return true;
    }
  }
  return false;
}

// Whether the rules are coarser than the text across: ruled cells of several rows span columns
// of the grid (drawn above or below them) and hold, on one line, pieces of text standing in two
// of them (body rows whose column rules are drawn only in the header). One such cell is a cell
// merged on purpose.
bool TextColumnsFinerThanRules(const nsPDFData::CLogicTable& table,
                               const std::vector<GridPiece>& pieces) {
  std::size_t lumped = 0;
  for (const auto& cell : table.cells) {
    if (cell->lastCol > cell->firstCol && HoldsTextInTwoColumns(*cell, table, pieces) &&
        ++lumped >= kMinLumpedColumnRows)
      return true;
  }
  return false;
}

// The number of cells of the table that are not merged with others.
std::size_t SingleCells(const nsPDFData::CLogicTable& table) {
  return static_cast<std::size_t>(
      std::count_if(table.cells.begin(), table.cells.end(), [](const auto& cell) {
        return cell->firstRow == cell->lastRow && cell->firstCol == cell->lastCol;
      }));
}

// The frame's table built again by the data-structure builder, which keeps the drawn rules and
// adds rows and columns where the text shows them; null when that gives no finer grid (no more
// rows, nor, for columns lumped together, more cells of their own) or no table.
std::unique_ptr<CPageArea> SplitCoarseCells(nsPDFData::CTextPage* page, const PageRules& rules,
                                            const CPageArea& frame,
                                            const nsPDFData::CLogicTable& ruled,
                                            const TableGridOptions& grids, CoarseRules coarse) {
  auto area = std::make_unique<CPageArea>();
  area->rect = frame.rect;
  AreaRulesFromPage(*area, rules.h, rules.v);
  TableGridOptions textGrids = grids;
  textGrids.dataStructureGrid = !grids.individualDataGrid;
  std::vector<nsPDFData::CTextBase*> blocks = PageBlocksIn(*page, area->rect);
  std::unique_ptr<nsPDFData::CLogicTable> table = BuildTableWith(textGrids, *page, *area);
  const bool finer = table != nullptr &&
                     (table->rowBounds.size() > ruled.rowBounds.size() ||
                      (coarse == CoarseRules::kAcross && SingleCells(*table) > SingleCells(ruled)));
  if (!finer || !Accepts(*table, blocks)) {
    return nullptr;
  }
  area->table = std::move(table);
  area->hRules.sort(LessByRuleTop);
  area->vRules.sort(LessByRuleLeft);
  return area;
}

// Keeps the tables built in the frames of crossing rules. A border-built table whose ruled
// cells hold rows of text of their own is split by the text's grid. Returns the frames passed
// over as charts, which no later pass may read as a table.
std::vector<RectF> DetectFramedTables(nsPDFData::CTextPage* page, const PageRules& rules,
                                      std::vector<DrawGroup*>& shapes,
                                      const TableGridOptions& grids, const PageFills& fills) {
  std::vector<RectF> charts;
  std::vector<std::unique_ptr<CPageArea>> frames =
      BuildTableFrames(rules.h, rules.v, page->drawGroups);
  for (std::unique_ptr<CPageArea>& frame : frames) {
    std::unique_ptr<nsPDFData::CLogicTable> table;
    {
      std::vector<nsPDFData::CTextBase*> blocks = PageBlocksIn(*page, frame->rect);
      if (blocks.empty()) continue;
      table = BuildTableWith(grids, *page, *frame);
      if (table == nullptr || !Accepts(*table, blocks)) continue;
      if (LooksLikeChart(*table, *page, CellsWithText(*table, blocks))) {
        charts.push_back(frame->rect);
        continue;
      }
    }
    const bool byBorders = !grids.individualDataGrid && !grids.dataStructureGrid;
    if (byBorders) PlaceNestedTables(page, *table, rules, shapes, fills, 1);
    CoarseRules coarse = CoarseRules::kNo;
    if (byBorders) {
      // Both tests read the same pieces of text, gathered once.
      const std::vector<GridPiece> pieces =
          CollectPagePieces(*page, table->rect, PieceText::kRectsOnly);
      coarse = TextRowsFinerThanRules(*table, pieces)      ? CoarseRules::kDown
               : TextColumnsFinerThanRules(*table, pieces) ? CoarseRules::kAcross
                                                           : CoarseRules::kNo;
    }
    if (coarse != CoarseRules::kNo) {
      if (std::unique_ptr<CPageArea> split =
              SplitCoarseCells(page, rules, *frame, *table, grids, coarse)) {
        CPageArea* kept = page->arena.Adopt(std::move(split));
        page->tableAreas.push_back(kept);
        FillKeptTable(page, *kept, rules, shapes, fills);
        continue;
      }
    }
    frame->table = std::move(table);
    CPageArea* kept = page->arena.Adopt(std::move(frame));
    page->tableAreas.push_back(kept);
    FillKeptTable(page, *kept, rules, shapes, fills);
  }
  return charts;
}

// Keeps the tables ruled by horizontal rules only, outside the tables already kept and the
// `charts`. Their rules give the rows they separate; the rest of the grid comes from the text, by
// the data-structure builder unless the individual-data builder is chosen.
void DetectRuleBandTables(nsPDFData::CTextPage* page, const PageRules& rules,
                          std::vector<DrawGroup*>& shapes, const TableGridOptions& grids,
                          const PageFills& fills, std::vector<RectF> charts) {
  std::vector<RectF> taken = std::move(charts);
  for (const CPageArea* area : page->tableAreas) taken.push_back(area->rect);
  TableGridOptions textGrids = grids;
  textGrids.dataStructureGrid = !grids.individualDataGrid;
  for (const RectF& band : FindRuleBandTables(rules.h, *page, taken)) {
    auto area = std::make_unique<CPageArea>();
    area->rect = band;
    AreaRulesFromPage(*area, rules.h, rules.v);
    std::unique_ptr<nsPDFData::CLogicTable> table;
    {
      std::vector<nsPDFData::CTextBase*> blocks = PageBlocksIn(*page, area->rect);
      if (blocks.empty()) continue;
      table = BuildTableWith(textGrids, *page, *area);
      if (table == nullptr || !Accepts(*table, blocks)) continue;
    }
    area->table = std::move(table);
    area->hRules.sort(LessByRuleTop);
    area->vRules.sort(LessByRuleLeft);
    CPageArea* kept = page->arena.Adopt(std::move(area));
    page->tableAreas.push_back(kept);
    FillKeptTable(page, *kept, rules, shapes, fills);
  }
}

// The page's rules, split once per page object into its cached lists.
void SplitCachedRules(nsPDFData::CTextPage& page) {
  if (page.rulesSplit) return;
  SplitPageRules(page.drawGroups, page.cachedHRules, page.cachedVRules, page.rect.width,
                 page.rect.height);
  page.rulesSplit = 1;
}

float Start(const DrawItem& piece) { return piece.isHorizontal ? piece.bounds.x : piece.bounds.y; }
float Length(const DrawItem& piece) {
  return piece.isHorizontal ? piece.bounds.width : piece.bounds.height;
}

// Moves the piece's start to `at` (it keeps its end).
void StartAt(DrawItem& piece, float at) {
  const float end = Start(piece) + Length(piece);
  DrawPoints& p = piece.points;
  if (piece.isHorizontal) {
    (p.x0 <= p.x1 ? p.x0 : p.x1) = at;
    piece.bounds.x = at;
    piece.bounds.width = end - at;
  } else {
    (p.y0 <= p.y1 ? p.y0 : p.y1) = at;
    piece.bounds.y = at;
    piece.bounds.height = end - at;
  }
}

// Moves the piece's end to `at` (it keeps its start).
void EndAt(DrawItem& piece, float at) {
  DrawPoints& p = piece.points;
  if (piece.isHorizontal) {
    (p.x0 <= p.x1 ? p.x1 : p.x0) = at;
    piece.bounds.width = at - piece.bounds.x;
  } else {
    (p.y0 <= p.y1 ? p.y1 : p.y0) = at;
    piece.bounds.height = at - piece.bounds.y;
  }
}

}  // namespace

int CellHasText(const CLogicCell& cell, const nsPDFData::CLogicTable& table,
                std::span<nsPDFData::CTextBase* const> blocks) {
  const RectF r = CellRect(cell, table);
  if (r.width > kBoxCellShare * table.rect.width && r.height > kBoxCellShare * table.rect.height)
    return -1;
  for (const nsPDFData::CTextBase* block : blocks) {
    if (BottomOf(block->rect) < r.y) continue;
    if (block->rect.y > BottomOf(r)) break;
    if (LiesMostlyIn(block->rect, r)) return 1;
  }
  return 0;
}

void DetectTables(nsPDFData::CTextPage* page, std::vector<DrawGroup*>& shapes,
                  const TableGridOptions& grids, FillMap* fillMemory) {
  if (page->drawGroups.empty()) return;
  PageRules rules;
  SplitPageRules(page->drawGroups, rules.h, rules.v, page->rect.width, page->rect.height);
  // Rows shaded in turn part the rows of a table as rules do, for the search by horizontal rules.
  PageRules bandRules = rules;
  AddShadedRowRules(*page, shapes, bandRules.h);
  if (bandRules.h.empty()) return;
  PageFills fills(fillMemory);
  BuildPageFills(fills, page, shapes);
  std::vector<RectF> charts;
  if (!rules.h.empty() && !rules.v.empty())
    charts = DetectFramedTables(page, rules, shapes, grids, fills);
  DetectRuleBandTables(page, bandRules, shapes, grids, fills, std::move(charts));
  DetectSidewaysTables(page, rules.h, rules.v, shapes, grids);
}

void DetectPreviewTables(nsPDFData::CTextPage* page) {
  if (page->drawGroups.empty()) return;
  SplitCachedRules(*page);
  if (page->cachedHRules.empty() || page->cachedVRules.empty()) return;
  std::vector<std::unique_ptr<CPageArea>> frames =
      BuildTableFrames(page->cachedHRules, page->cachedVRules, page->drawGroups);
  for (std::unique_ptr<CPageArea>& frame : frames) {
    std::unique_ptr<nsPDFData::CLogicTable> table = AcceptedBorderTable(*page, *frame);
    // A table printed sideways is offered as its frame on the page, ruled as printed; marked so,
    // a conversion reads it turned upright.
    if (table == nullptr && ReadsAsSidewaysTable(*page, frame->rect))
      table = BuildTableByBorders(*frame);
    if (table == nullptr) continue;
    frame->table = std::move(table);
    frame->page = page->pageNumber;
    frame->hRules.sort(LessByRuleTop);
    frame->vRules.sort(LessByRuleLeft);
    page->tableAreas.push_back(page->arena.Adopt(std::move(frame)));
  }
}

void AnalyzeTableArea(nsPDFData::CTextPage* page, CPageArea& area, const TableGridOptions& grids) {
  area.table.reset();
  if (!page->drawGroups.empty()) SplitCachedRules(*page);
  area.DropRules();
  if (!UsableMarkedArea(area, page->rect.width, page->rect.height)) return;
  // The text builders read an area over turned text with the text turned upright, and its grid
  // is turned back; the border builder reads only rules, which need no turning.
  const bool byText = grids.dataStructureGrid || grids.individualDataGrid;
  if (byText && AnalyzeSidewaysTableArea(*page, area, grids)) return;
  AreaRulesFromPage(area, page->cachedHRules, page->cachedVRules);
  std::unique_ptr<nsPDFData::CLogicTable> table = BuildTableWith(grids, *page, area);
  if (table == nullptr) return;
  area.table = std::move(table);
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);
}

void BuildMarkedTables(nsPDFData::CTextPage* page, std::vector<DrawGroup*>& shapes,
                       const std::vector<CPageArea*>& areas, int rotation,
                       float straightenedDegrees) {
  if (areas.empty()) return;
  PageRules rules;
  SplitPageRules(page->drawGroups, rules.h, rules.v, page->rect.width, page->rect.height);
  // Marked areas are given on the unrotated page.
  const bool turned = rotation == 90 || rotation == 270;
  const float unrotatedWidth = turned ? page->rect.height : page->rect.width;
  const float unrotatedHeight = turned ? page->rect.width : page->rect.height;
  std::vector<std::unique_ptr<CPageArea>> copies;
  for (const CPageArea* area : areas) {
    if (area == nullptr || !UsableMarkedArea(*area, unrotatedWidth, unrotatedHeight)) continue;
    auto copy = std::make_unique<CPageArea>();
    copy->CopyFrom(*area);
    if (rotation != 0) RotateMarkedArea(*copy, page->rect, rotation);
    if (straightenedDegrees != 0) FollowStraightenedPage(*copy, page->rect, straightenedDegrees);
    // The grid reads the rules in list order; a turned area has them reversed or exchanged.
    copy->hRules.sort(LessByRuleTop);
    copy->vRules.sort(LessByRuleLeft);
    copies.push_back(std::move(copy));
  }
  if (copies.empty()) return;
  PageFills fills(nullptr);
  BuildPageFills(fills, page, shapes);
  for (std::unique_ptr<CPageArea>& area : copies) {
    if (BuildSidewaysMarkedTable(page, *area, rules.h, rules.v, shapes)) continue;
    std::unique_ptr<nsPDFData::CLogicTable> table = BuildMarkedAreaTable(*area);
    if (table == nullptr) continue;
    area->table = std::move(table);
    CPageArea* kept = page->arena.Adopt(std::move(area));
    page->tableAreas.push_back(kept);
    FillKeptTable(page, *kept, rules, shapes, fills);
  }
}

void RecomputeGroupBox(DrawGroup& group) {
  if (group.items.empty()) return;
  RectF box = group.items.front()->bounds;
  for (const auto& item : group.items) box = UnionRect(box, item->bounds);
  group.bounds = box;
}

bool CutUsedStretch(nsPDFData::NodeArena& arena, DrawGroup& group, std::size_t index,
                    std::vector<DrawGroup*>& newGroups) {
  DrawItem* piece = group.items[index].get();
  while (!piece->usedIntervals.empty()) {
    const FloatInterval used = piece->usedIntervals.front();
    piece->usedIntervals.pop_front();
    const float start = Start(*piece);
    const float end = start + Length(*piece);
    const bool atStart = std::fabs(used.from - start) <= kStretchEndSlack || used.from < start;
    const bool atEnd = std::fabs(used.to - end) <= kStretchEndSlack || used.to > end;
    if (!(used.to > used.from)) continue;
    if (atStart && atEnd) {
      group.items.erase(group.items.begin() + static_cast<std::ptrdiff_t>(index));
      return false;
    }
    if (atStart) {
      StartAt(*piece, used.to);
    } else if (!atEnd) {
      auto before = std::make_unique<DrawItem>(*piece);
      before->usedIntervals.clear();
      EndAt(*before, used.from);
      DrawGroup* added = arena.Make<DrawGroup>();
      added->filled = 0;
      added->alpha = 0;
      added->bounds = before->bounds;
      added->displayItemNo = piece->mark;
      added->items.push_back(std::move(before));
      newGroups.push_back(added);
      StartAt(*piece, used.to);
    } else {
      EndAt(*piece, used.from);
    }
  }
  return true;
}

void RemoveTableRuleShapes(nsPDFData::NodeArena& arena, std::vector<DrawGroup*>& groups,
                           std::vector<SkippedDrawing>& skipped) {
  std::vector<DrawGroup*> kept;
  std::vector<DrawGroup*> newGroups;
  kept.reserve(groups.size());
  for (DrawGroup* group : groups) {
    if (group->usedForDecoration) {
      skipped.push_back({group->bounds, group->displayItemNo});
      continue;
    }
    bool changed = false;
    for (std::size_t i = 0; i < group->items.size();) {
      DrawItem* piece = group->items[i].get();
      if (piece->whollyUsed) {
        skipped.push_back({group->bounds, group->displayItemNo});
        group->items.erase(group->items.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      } else if (!piece->usedIntervals.empty()) {
        skipped.push_back({group->bounds, group->displayItemNo});
        changed = true;
        if (CutUsedStretch(arena, *group, i, newGroups)) ++i;
      } else {
        ++i;
      }
    }
    if (group->items.empty()) continue;
    if (changed) RecomputeGroupBox(*group);
    kept.push_back(group);
  }
  kept.insert(kept.end(), newGroups.begin(), newGroups.end());
  groups.swap(kept);
}

RectF RotateRectInPage(float pageWidth, float pageHeight, int rotation, const RectF& rect) {
  // Whole points within +-2^30, computed in 64 bits, so no conversion or sum can overflow.
  const long long x0 = WholePoints(rect.x), y0 = WholePoints(rect.y);
  const long long x1 = WholePoints(static_cast<double>(rect.x) + rect.width);
  const long long y1 = WholePoints(static_cast<double>(rect.y) + rect.height);
  const long long W = WholePoints(pageWidth), H = WholePoints(pageHeight);
  auto map = [&](long long x, long long y, long long& ox, long long& oy) {
    switch (rotation) {
      case 90:
        ox = W - y;
        oy = x;
        break;
      case 180:
        ox = W - x;
        oy = H - y;
        break;
      case 270:
        ox = y;
        oy = H - x;
        break;
      default:
        ox = x;
        oy = y;
        break;
    }
  };
  long long ax, ay, bx, by;
  map(x0, y0, ax, ay);
  map(x1, y1, bx, by);
  const long long lx = std::min(ax, bx), ly = std::min(ay, by);
  const long long hx = std::max(ax, bx), hy = std::max(ay, by);
  return {static_cast<float>(lx), static_cast<float>(ly), static_cast<float>(hx - lx),
          static_cast<float>(hy - ly)};
}

void FollowStraightenedPage(CPageArea& area, const RectF& pageRect, float degrees) {
  if (!Finite(pageRect) || !std::isfinite(degrees)) return;
  // Turning clockwise on the page, whose y runs down.
  const double radians = degrees * kPi / 180.0;
  const double centreX = pageRect.x + pageRect.width * 0.5;
  const double centreY = pageRect.y + pageRect.height * 0.5;
  const double dx = area.rect.x + area.rect.width * 0.5 - centreX;
  const double dy = area.rect.y + area.rect.height * 0.5 - centreY;
  const auto moveX = static_cast<float>(dx * std::cos(radians) - dy * std::sin(radians) - dx);
  const auto moveY = static_cast<float>(dx * std::sin(radians) + dy * std::cos(radians) - dy);
  area.rect.x += moveX;
  area.rect.y += moveY;
  for (AreaRuleList* rules : {&area.hRules, &area.vRules}) {
    for (const std::unique_ptr<DrawItem>& rule : *rules) {
      rule->ruleRect.x += moveX;
      rule->ruleRect.y += moveY;
      rule->bounds = rule->ruleRect;
    }
  }
}

void RotateMarkedArea(CPageArea& area, const RectF& pageRect, int rotation) {
  if (!Finite(pageRect)) return;
  area.rect = RotateRectInPage(pageRect.width, pageRect.height, rotation, area.rect);
  for (AreaRuleList* rules : {&area.hRules, &area.vRules}) {
    for (const std::unique_ptr<DrawItem>& rule : *rules) {
      rule->ruleRect = RotateRectInPage(pageRect.width, pageRect.height, rotation, rule->ruleRect);
      rule->bounds = rule->ruleRect;
    }
  }
  // The border rules follow their sides: a quarter turn right brings the left side to the top.
  DrawItem* left = area.leftRule;
  DrawItem* top = area.topRule;
  DrawItem* right = area.rightRule;
  DrawItem* bottom = area.bottomRule;
  if (rotation == 90) {
    area.topRule = left, area.rightRule = top, area.bottomRule = right, area.leftRule = bottom;
  } else if (rotation == 180) {
    area.leftRule = right, area.rightRule = left, area.topRule = bottom, area.bottomRule = top;
  } else if (rotation == 270) {
    area.bottomRule = left, area.leftRule = top, area.topRule = right, area.rightRule = bottom;
  }
  if (rotation == 90 || rotation == 270) {
    area.hRules.swap(area.vRules);
    for (const std::unique_ptr<DrawItem>& rule : area.hRules) rule->isHorizontal = 1;
    for (const std::unique_ptr<DrawItem>& rule : area.vRules) rule->isHorizontal = 0;
  }
}
