// The data-structure grid builder. Rows are told apart by a horizontal rule midway between them
// (or a drawn rule that already lies there); rows whose text continues from one to the next in
// the content stream stay one row, except a row of one cell text over a row of cells (a section
// heading). Columns come from vertical channels of free space running through every row of cells
// (rows of one cell text and headings over a short rule stand across the columns), widened by the
// gaps around text that continues or wraps. A column rule is cut into pieces per group of rows, and
// a group whose text runs across the column gets no piece there, so that its cells merge across the
// column. Two column decisions look at the whole table (text_grid_columns): figures of two columns
// printed nearly touching in one cell text leave a free gap where a column of figures ends, and a
// channel that only parts a heading from its own figures is dropped. The grid and the cells then
// come from the area's rules exactly as for a ruled table.
#include "layout/tables/data_structure_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "layout/flow/flow_measure.h"
#include "layout/tables/border_grid.h"
#include "layout/tables/rule_axis.h"
#include "layout/tables/stacked_entries.h"
#include "layout/tables/table_text_rows.h"
#include "layout/tables/text_grid_columns.h"

namespace {

using nsPDFData::AsLine;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A paragraph reaching this little past a gap still counts as lying beside it.
constexpr float kGapEdgeSlack = 0.5f;
// Two lines overlapping by less than this share of the smaller height lie one under the other.
constexpr float kStackedLineShare = 0.5f;
// Channels must overlap, and a channel must be, wider than this to count.
constexpr float kMinChannelWidth = 1;
// A row group ends at a separator between this share of its first row's height...
constexpr float kGroupStartShare = 0.4f;
// ...and this share of the next row's height.
constexpr float kGroupEndShare = 0.6f;
// A column cuts a paragraph when it lies this far inside it.
constexpr float kCutInset = 1;
// A drawn rule narrower than this share of the area is a rule inside the table (under a group of
// column headings), not one of its row rules.
constexpr float kShortRuleShare = 0.9f;
// A row sits on a short rule lying at most this many of its heights under its bottom.
constexpr float kRuleUnderRowShare = 1;
// Columns are read from the other rows only when at least this many rows of cells remain.
constexpr std::size_t kMinColumnRows = 2;
// Two rows hold entries stacked in ruled cells, not text that wraps, when at least this many of
// their cell texts stack.
constexpr int kMinStackedCells = 2;

// The rows, their gaps, the channels and the row pairs of one call.
struct TextGrid {
  std::vector<CTextLine*> rows;
  std::vector<GapList> gaps;
  GapList channels;
  std::vector<RowPair> pairs;
  RowCells cells;            // the rows' cell texts, parted where columns of figures end
  std::vector<RectF> walls;  // the column rules of ruled cells (CellWalls)
};

// One column of the virtual grid: its x and its vertical pieces, owned until they go back to the
// area.
struct Column {
  float x = 0;
  AreaRuleList pieces;
};

bool IsAreaBorder(const CPageArea& area, const DrawItem* rule) {
  return rule == area.leftRule || rule == area.topRule || rule == area.rightRule ||
         rule == area.bottomRule;
}

const CTextBase* FirstOf(const CTextLine& row) {
  return row.children.empty() ? nullptr : row.children.front();
}
const CTextBase* LastOf(const CTextLine& row) {
  return row.children.empty() ? nullptr : row.children.back();
}

// The last line of a cell text, or the text itself when it holds no lines.
const CTextBase& LastLineOf(const CTextBase& paragraph) {
  const CTextLine* p = AsLine(&paragraph);
  return p != nullptr && !p->children.empty() ? *p->children.back() : paragraph;
}
const CTextBase& FirstLineOf(const CTextBase& paragraph) {
  const CTextLine* p = AsLine(&paragraph);
  return p != nullptr && !p->children.empty() ? *p->children.front() : paragraph;
}

// Whether the two rows are entries stacked in ruled cells: in two or more cell texts of the row,
// the first word of the text under it would have fit on its last line.
bool StackEntries(const CTextLine& row, const CTextLine& next, const std::vector<RectF>& walls) {
  if (walls.empty()) return false;
  int stacked = 0;
  for (const CTextBase* above : row.children) {
    for (const CTextBase* below : next.children) {
      if (OverlapWidth(above->rect, below->rect) <= 0) continue;
      if (NextWordFitsOnLine(LastLineOf(*above), FirstLineOf(*below), walls)) {
        ++stacked;
        break;
      }
    }
  }
  return stacked >= kMinStackedCells;
}

// Gaps free in two consecutive rows: the text between neighbouring ones, when it continues from
// one row into the next, joins the rows and makes the gaps around it channels.
bool JoinContinuingRows(TextGrid& grid, std::size_t k) {
  const CTextLine& row = *grid.rows[k];
  const CTextLine& next = *grid.rows[k + 1];
  // One cell text over a row of cells heads a section of the rows: it stays a row of its own.
  if (row.children.size() < 2 && next.children.size() >= 2) return false;
  if (StackEntries(row, next, grid.walls)) return false;
  const GapList shared = OverlapByWidth(grid.gaps[k], grid.gaps[k + 1]);
  bool joined = false;
  for (std::size_t i = 0; i + 1 < shared.size(); ++i) {
    const auto above = CollectParagraphsBetween(shared[i], shared[i + 1], row);
    const auto below = CollectParagraphsBetween(shared[i], shared[i + 1], next);
    if (!ContinuesInNextRow(above, below)) continue;
    if (!(above.front() == FirstOf(row) && below.front() == FirstOf(next)))
      grid.channels.push_back(shared[i]);
    if (!(above.back() == LastOf(row) && below.back() == LastOf(next)))
      grid.channels.push_back(shared[i + 1]);
    joined = true;
  }
  return joined;
}

// The gaps beside a cell text that wraps are channels too.
void AddChannelsAroundWrappingText(TextGrid& grid, const CTextLine& row) {
  float previousRight = 0;
  for (auto it = row.children.begin(); it != row.children.end(); ++it) {
    const CTextLine* paragraph = AsLine(*it);
    const RectF& p = (*it)->rect;
    if (paragraph != nullptr && ParagraphWraps(*paragraph)) {
      if (it != row.children.begin()) grid.channels.push_back({previousRight, p.x - previousRight});
      if (std::next(it) != row.children.end()) {
        const float nextLeft = (*std::next(it))->rect.x;
        grid.channels.push_back({RightOf(p), nextLeft - RightOf(p)});
      }
    }
    previousRight = RightOf(p);
  }
}

// Overlapping channels merge into their common part; the kept ones are wider than 1.
GapList MergeChannels(GapList channels) {
  std::stable_sort(channels.begin(), channels.end(),
                   [](const GapInterval& a, const GapInterval& b) { return a.x < b.x; });
  for (std::size_t i = 0; i < channels.size(); ++i) {
    GapInterval& c = channels[i];
    if (c.absorbed) continue;
    for (std::size_t j = 0; j < channels.size(); ++j) {
      if (j == i) continue;
      GapInterval& d = channels[j];
      if (c.Right() < d.x) break;
      const float left = std::max(c.x, d.x);
      const float width = std::min(c.Right(), d.Right()) - left;
      if (width > kMinChannelWidth) {
        c.x = left;
        c.width = width;
        d.absorbed = true;
      }
    }
  }
  GapList kept;
  for (const GapInterval& c : channels) {
    if (!c.absorbed && c.width > kMinChannelWidth) kept.push_back(c);
  }
  return kept;
}

// Whether one of the short rules lies right under the row: the row heads a group of columns
// (and may stand across them).
bool SitsOnShortRule(const CTextLine& row, const std::vector<RectF>& shortRules) {
  const float bottom = BottomOf(row.rect);
  return std::any_of(shortRules.begin(), shortRules.end(), [&](const RectF& r) {
    return r.y >= bottom - kGridPositionSlack &&
           r.y - bottom <= kRuleUnderRowShare * row.rect.height && OverlapWidth(r, row.rect) > 0;
  });
}

// Whether the row stands across the columns rather than in them: a row of one cell text (a
// section heading, or the lone line of a cell that wraps) or a row of headings over a group of
// columns.
bool SpansColumns(const CTextLine& row, const std::vector<RectF>& shortRules) {
  return row.children.size() < 2 || SitsOnShortRule(row, shortRules);
}

// The widest stretch of the channel that the gaps leave free; the channel itself when they leave
// none of it free.
GapInterval NarrowChannel(const GapInterval& channel, const GapList& gaps) {
  GapInterval widest = channel;
  float width = 0;
  for (const GapInterval& part : OverlapByWidth({channel}, gaps)) {
    if (part.width > width) widest = part, width = part.width;
  }
  return widest;
}

// The stretches free in every row of cells. Rows standing across the columns narrow a channel
// where they leave some of it free, and are passed over where their text crosses it all: their
// cells merge across that column.
GapList ColumnChannels(const std::vector<CTextLine*>& rows, const std::vector<GapList>& freeGaps,
                       const CPageArea& area, const std::vector<RectF>& shortRules) {
  std::vector<GapList> cellRows;
  std::vector<const GapList*> spanningRows;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (SpansColumns(*rows[k], shortRules))
      spanningRows.push_back(&freeGaps[k]);
    else
      cellRows.push_back(freeGaps[k]);
  }
  if (cellRows.size() < kMinColumnRows) return ChannelsFreeInEveryRow(freeGaps, area.rect);
  GapList channels = ChannelsFreeInEveryRow(cellRows, area.rect);
  for (const GapList* gaps : spanningRows) {
    for (GapInterval& channel : channels) channel = NarrowChannel(channel, *gaps);
  }
  return channels;
}

TextGrid ReadTextGrid(BlockList& rows, const CPageArea& area,
                      const std::vector<RectF>& shortRules) {
  TextGrid grid;
  grid.walls = CellWalls(area);
  grid.rows = RowsOf(rows);
  for (const CTextLine* row : grid.rows) grid.gaps.push_back(RowGaps(*row, area.rect));
  // The gap in front of a figure on a column's edge is free too, even inside a cell text.
  grid.cells = ReadRowCells(grid.rows);
  std::vector<GapList> freeGaps = grid.gaps;
  for (std::size_t k = 0; k < freeGaps.size(); ++k) {
    const GapList& cuts = grid.cells.figureGaps[k];
    freeGaps[k].insert(freeGaps[k].end(), cuts.begin(), cuts.end());
  }
  grid.channels = ColumnChannels(grid.rows, freeGaps, area, shortRules);
  for (std::size_t k = 0; k < grid.rows.size(); ++k) {
    const bool hasNext = k + 1 < grid.rows.size();
    const bool joined = hasNext && JoinContinuingRows(grid, k);
    AddChannelsAroundWrappingText(grid, *grid.rows[k]);
    if (hasNext && !joined) grid.pairs.push_back(MakeRowPair(*grid.rows[k], *grid.rows[k + 1]));
  }
  grid.channels = MergeChannels(std::move(grid.channels));
  return grid;
}

// The separators between row groups: one row rule per row pair, on a drawn rule when one lies
// between the rows.
std::vector<float> PlaceRowSeparators(CPageArea& area, const std::vector<float>& rowPositions,
                                      const std::vector<RowPair>& pairs) {
  std::vector<float> separators;
  for (const RowPair& pair : pairs) {
    bool isNew = false;
    separators.push_back(PlaceRowRule(area, rowPositions, pair, isNew));
  }
  std::sort(separators.begin(), separators.end());
  return separators;
}

// A column for each channel that holds no area border: on an inner drawn column (whose rules
// become its pieces) or in the channel's middle.
std::vector<Column> PlaceColumns(CPageArea& area, const std::vector<float>& columnPositions,
                                 const GapList& channels) {
  std::vector<Column> columns;
  for (const GapInterval& c : channels) {
    const auto at = std::find_if(columnPositions.begin(), columnPositions.end(),
                                 [&](float q) { return q >= c.x - kGridPositionSlack; });
    const bool inChannel = at != columnPositions.end() && *at <= c.Right() + kGridPositionSlack;
    Column column;
    if (inChannel) {
      if (at == columnPositions.begin() || std::next(at) == columnPositions.end()) continue;
      column.x = *at;
      for (auto it = area.vRules.begin(); it != area.vRules.end();) {
        const auto next = std::next(it);
        // The borders stay with the area, which points at them.
        if (std::fabs((*it)->ruleRect.x - column.x) <= kGridPositionSlack &&
            !IsAreaBorder(area, it->get())) {
          column.pieces.splice(column.pieces.end(), area.vRules, it);
        }
        it = next;
      }
      column.pieces.sort(LessByRuleTop);
    } else {
      column.x = c.x + c.width * 0.5f;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// Whether some cell text of the rows runs across x (other than where it is parted at a column
// of figures).
bool GroupCutsColumn(const std::vector<CTextLine*>& rows, std::size_t from, std::size_t to, float x,
                     const RowCells& cells) {
  for (std::size_t r = from; r < to; ++r) {
    for (const CTextBase* paragraph : rows[r]->children) {
      const RectF& p = paragraph->rect;
      if (x > RightOf(p) + kCutInset) continue;
      if (p.x > x + kCutInset) break;
      if (p.x + kCutInset < x && x < RightOf(p) - kCutInset && !InFigureCut(cells, p, x))
        return true;
    }
  }
  return false;
}

void AddPiece(Column& column, float top, float bottom) {
  column.pieces.push_back(NewRuleItem(column.x, top, kGridRuleThickness, bottom - top));
  column.pieces.sort(LessByRuleTop);
}

// Makes the column's pieces cover the group's span top..bottom with one piece: pieces inside the
// span go, a piece over the upper part reaches down to one over the lower part (or the bottom),
// one over the lower part reaches up to the top; without any, a new piece covers the span.
void CoverGroupSpan(Column& column, float top, float bottom) {
  if (column.pieces.empty()) {
    AddPiece(column, top, bottom);
    return;
  }
  const float topReach = top + kGridPositionSlack;
  DrawItem* upper = nullptr;
  DrawItem* lower = nullptr;
  for (auto it = column.pieces.begin(); it != column.pieces.end();) {
    DrawItem* e = it->get();
    const RectF& r = e->ruleRect;
    if (BottomOf(r) + kGridPositionSlack < top) {
      ++it;
      continue;
    }
    if (bottom + kGridPositionSlack < r.y) break;
    // A piece starting exactly at the top reach counts as starting at the top, one ending
    // exactly at the bottom reach as reaching the bottom.
    const bool startsAtTop = r.y <= topReach;
    const bool reachesBottom = BottomOf(r) + kGridPositionSlack >= bottom;
    const bool whole = upper != nullptr && upper == lower;
    bool drop = false;
    if (!startsAtTop && !reachesBottom) {
      drop = true;
    } else if (startsAtTop && reachesBottom) {
      upper = lower = e;
    } else if (startsAtTop) {
      if (whole)
        drop = true;
      else
        upper = e;
    } else {
      if (whole)
        drop = true;
      else
        lower = e;
    }
    it = drop ? column.pieces.erase(it) : std::next(it);
  }
  if (upper != nullptr && lower != nullptr) {
    if (upper == lower) return;
    const float lowerBottom = BottomOf(lower->ruleRect);
    SetRuleRect(*upper, {upper->ruleRect.x, upper->ruleRect.y, upper->ruleRect.width,
                         lowerBottom - upper->ruleRect.y});
    column.pieces.remove_if([lower](const auto& piece) { return piece.get() == lower; });
  } else if (upper != nullptr) {
    SetRuleRect(*upper, {upper->ruleRect.x, upper->ruleRect.y, upper->ruleRect.width,
                         bottom - upper->ruleRect.y});
  } else if (lower != nullptr) {
    const float lowerBottom = BottomOf(lower->ruleRect);
    SetRuleRect(*lower, {lower->ruleRect.x, top, lower->ruleRect.width, lowerBottom - top});
  } else {
    AddPiece(column, top, bottom);
  }
}

// The end of the row group that starts with rows[first]: the first separator between a row of
// it and the next row, else the area's bottom. `end` becomes the index after the group.
float GroupBottom(const std::vector<CTextLine*>& rows, std::size_t first,
                  const std::vector<float>& separators, float areaBottom, std::size_t& end) {
  const float a = rows[first]->rect.y + kGroupStartShare * rows[first]->rect.height;
  for (end = first + 1; end < rows.size(); ++end) {
    const float b = rows[end]->rect.y + kGroupEndShare * rows[end]->rect.height;
    const auto sep = std::upper_bound(separators.begin(), separators.end(), a);
    if (sep != separators.end() && *sep < b) return *sep;
  }
  return areaBottom;
}

void CutColumnsByRowGroups(std::vector<CTextLine*>& rows, const std::vector<float>& separators,
                           std::vector<Column>& columns, const RectF& area, const RowCells& cells) {
  std::stable_sort(rows.begin(), rows.end(), nsPDFData::LessByTop);
  float top = area.y;
  for (std::size_t first = 0; first < rows.size();) {
    std::size_t end = first;
    const float bottom = GroupBottom(rows, first, separators, BottomOf(area), end);
    for (Column& column : columns) {
      if (!GroupCutsColumn(rows, first, end, column.x, cells)) CoverGroupSpan(column, top, bottom);
    }
    top = bottom;
    first = end;
  }
}

}  // namespace

std::vector<const CTextBase*> CollectParagraphsBetween(const GapInterval& left,
                                                       const GapInterval& right,
                                                       const CTextLine& row) {
  std::vector<const CTextBase*> out;
  for (const CTextBase* paragraph : row.children) {
    const RectF& p = paragraph->rect;
    if (left.Right() > p.x + kGapEdgeSlack) continue;
    if (right.x < RightOf(p) - kGapEdgeSlack) break;
    if (left.Right() < p.x + kGapEdgeSlack && right.x > RightOf(p) - kGapEdgeSlack)
      out.push_back(paragraph);
  }
  return out;
}

bool ContinuesInNextRow(const std::vector<const CTextBase*>& above,
                        const std::vector<const CTextBase*>& below) {
  if (above.empty() || below.empty()) return false;
  int highest = -1;
  for (const CTextBase* p : above) highest = std::max(highest, ParagraphItemRange(p).highest);
  int lowest = INT_MAX;
  for (const CTextBase* p : below) lowest = std::min(lowest, ParagraphItemRange(p).lowest);
  return highest >= 0 && highest + 1 == lowest;
}

bool ParagraphWraps(const CTextLine& paragraph) {
  const auto& lines = paragraph.children;
  for (auto it = lines.begin(); it != lines.end() && std::next(it) != lines.end(); ++it) {
    const CTextBase* l = *it;
    const CTextBase* n = *std::next(it);
    const float smaller = std::min(l->rect.height, n->rect.height);
    if (IntersectRect(l->rect, n->rect).height < kStackedLineShare * smaller &&
        LineItemRange(l).highest + 1 == LineItemRange(n).lowest)
      return true;
  }
  return false;
}

namespace {

// The area's horizontal rules narrower than the area: rules inside the table, drawn under a
// group of column headings or over a total.
std::vector<RectF> ShortRulesOf(const CPageArea& area) {
  std::vector<RectF> rules;
  for (const std::unique_ptr<DrawItem>& rule : area.hRules) {
    if (rule->ruleRect.width < kShortRuleShare * area.rect.width) rules.push_back(rule->ruleRect);
  }
  return rules;
}

// AddVirtualRules, with the short rules the area had before its rules were snapped into a grid
// (snapping drops rules that meet no crossing rule).
void AddVirtualRulesWith(BlockList& rowList, CPageArea& area,
                         const std::vector<RectF>& shortRules) {
  TextGrid grid = ReadTextGrid(rowList, area, shortRules);
  const std::vector<float> columnPositions = RuleBoundaries(area.vRules, RuleAxis::kVertical);
  const std::vector<float> rowPositions = RuleBoundaries(area.hRules, RuleAxis::kHorizontal);
  rowList.sort(nsPDFData::LessByTop);
  area.hRules.sort(LessByRuleTop);
  area.vRules.sort(LessByRuleLeft);

  const std::vector<float> separators = PlaceRowSeparators(area, rowPositions, grid.pairs);
  const GapList channels = DropSplitChannels(grid.channels, grid.cells, columnPositions, area.rect);
  std::vector<Column> columns = PlaceColumns(area, columnPositions, channels);
  CutColumnsByRowGroups(grid.rows, separators, columns, area.rect, grid.cells);
  for (Column& column : columns) {
    area.vRules.splice(area.vRules.end(), column.pieces);
    area.vRules.sort(LessByRuleLeft);
  }
}

}  // namespace

void AddVirtualRules(BlockList& rowList, CPageArea& area) {
  AddVirtualRulesWith(rowList, area, ShortRulesOf(area));
}

std::unique_ptr<nsPDFData::CLogicTable> BuildTableByDataStructure(
    BlockList& copies, CPageArea& area, const nsPDFData::CTextPage& page) {
  const std::vector<RectF> shortRules = ShortRulesOf(area);
  SnapAreaRules(area);
  if (!copies.empty()) {
    MergeBlocksIntoRows(copies);
    MergeRowParagraphs(copies);
    const std::vector<RectF> walls = CellWalls(area);
    SplitRowsAtCommonGaps(copies, page.measureCallback, &walls);
    AddVirtualRulesWith(copies, area, shortRules);
  }
  return BuildMarkedAreaTable(area);
}
