// Finds the table at the foot of a page and the one at the head of the next, compares their
// columns and leading rows, and marks the second as going on from the first (see the header for
// why only a repeated header joins them). A table counts as the page's first (last) when it is
// the first (last) thing the sheet writers meet in the page's flow, and no text or other table
// of the page lies above (below) it. A table read from the text while the page's sheet grid was
// built is the page's first (last) when the grid begins (ends) with it and no line of the flow
// outside it lies above (below) it.
#include "app/core/sheet_table_joins.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/text_word.h"

namespace {

// A header of more rows than this is not looked for: repeated headers are a line or a few.
constexpr int kMaxHeaderRows = 4;
// Column bounds of one table printed on over two pages agree to within this (points); the same
// table laid out again lands on the same places, a table of other columns does not.
constexpr float kColumnSlack = 3.0f;
// Text this little above (below) a table's top (bottom) is still the table's own edge.
constexpr float kEdgeSlack = 2.0f;
// Cell contents are looked into at most this many levels deep.
constexpr int kMaxDepth = 8;
// Marks a slot that a merged cell covers, so that merges take part in the comparison.
constexpr char16_t kCoveredMark = u'\u0001';

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// Whether a slot holds only the mark of a merged cell's cover.
bool IsCoveredSlot(const WString& slot) { return slot.size() == 1 && slot[0] == kCoveredMark; }

// The words of a cell's content, in order, one blank between two.
void AppendContentText(const CTextBase* object, int depth, WString& text) {
  const auto* line = nsPDFData::AsLine(object);
  if (line == nullptr || depth > kMaxDepth) return;
  for (const CTextBase* w : line->words) {
    if (const auto* word = nsPDFData::AsWord(w)) {
      if (!text.empty()) text += u' ';
      text += word->text;
    }
  }
  for (const CTextBase* child : line->children) AppendContentText(child, depth + 1, text);
}

bool ValidCell(const CLogicCell& cell, int rows, int columns) {
  return cell.firstRow >= 1 && cell.firstCol >= 1 && cell.lastRow >= cell.firstRow &&
         cell.lastCol >= cell.firstCol && cell.lastRow <= rows && cell.lastCol <= columns;
}

// What the sheet writers meet in a page's flow, in their order: its tables and its text lines.
struct FlowThing {
  CTextLine* object = nullptr;
  CLogicTable* table = nullptr;
};

void CollectFlow(CTextBase* object, int depth, std::vector<FlowThing>& things) {
  CTextLine* line = nsPDFData::AsLine(object);
  if (line == nullptr || depth > kMaxDepth) return;
  if (CLogicTable* table = nsPDFData::AsTable(object)) {
    things.push_back({line, table});
    return;
  }
  if (!line->words.empty()) {
    things.push_back({line, nullptr});
    return;
  }
  for (CTextBase* child : line->children) CollectFlow(child, depth + 1, things);
}

// The page's first and last tables as the writers meet them, when nothing else of the page lies
// above the first or below the last; floating objects, written after the flow, count as lying
// anywhere below and above.
struct PageEnds {
  CLogicTable* first = nullptr;
  const CLogicTable* last = nullptr;
};

// The page's flow as the sheet writers meet it, and whether floating objects follow it.
struct PageFlow {
  std::vector<FlowThing> things;
  bool floating = false;
};

PageFlow ReadPageFlow(nsPDFData::CTextPage& page) {
  PageFlow flow;
  for (CTextBase* block : page.blocks) {
    CTextLine* container = nsPDFData::AsLine(block);
    // A table standing as a block of its own is not written on a sheet.
    if (container == nullptr || nsPDFData::AsTable(block) != nullptr) continue;
    for (CTextBase* child : container->children) CollectFlow(child, 0, flow.things);
  }
  for (const CFloatItem* item : page.floatItems) {
    if (item != nullptr && item->object.get() != nullptr) flow.floating = true;
  }
  return flow;
}

PageEnds FindPageEnds(const PageFlow& flow) {
  const std::vector<FlowThing>& things = flow.things;
  PageEnds ends;
  if (things.empty()) return ends;
  std::vector<RectF> others;
  for (const FlowThing& thing : things) others.push_back(thing.object->rect);
  const bool floating = flow.floating;
  const FlowThing& first = things.front();
  const FlowThing& last = things.back();
  if (first.table) {
    const RectF& top = first.object->rect;
    const bool alone = std::none_of(others.begin() + 1, others.end(),
                                    [&](const RectF& r) { return r.y < top.y - kEdgeSlack; });
    if (alone) ends.first = first.table;
  }
  if (last.table && !floating) {
    const float bottom = BottomOf(last.object->rect);
    const bool alone = std::none_of(others.begin(), others.end() - 1, [&](const RectF& r) {
      return BottomOf(r) > bottom + kEdgeSlack;
    });
    if (alone) ends.last = last.table;
  }
  return ends;
}

bool SameRect(const RectF& a, const RectF& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool ShowsPlacedTable(const GridEdgeTable& edge, const CLogicTable& table, int rows) {
  return edge.origin == GridTableOrigin::kPlaced && edge.rows == rows &&
         SameRect(edge.rect, table.rect);
}

bool GridBeginsWith(const nsPDFData::CTextPage& page, const CLogicTable& table, int rows) {
  return page.textGrid != nullptr && ShowsPlacedTable(page.textGrid->firstTable, table, rows);
}

bool GridEndsWith(const nsPDFData::CTextPage& page, const CLogicTable& table, int rows) {
  return page.textGrid != nullptr && ShowsPlacedTable(page.textGrid->lastTable, table, rows);
}

bool IsTextTable(const GridEdgeTable& edge, const GridTable& grid) {
  return edge.origin == GridTableOrigin::kReadFromText && edge.rows > 0 &&
         edge.rows <= grid.Rows() && edge.columns > 0;
}

// A line of the flow belongs to a table read from the text when its middle lies in the table.
bool HoldsLine(const RectF& table, const RectF& line) {
  const float x = line.x + line.width / 2;
  const float y = line.y + line.height / 2;
  return x >= table.x && x <= RightOf(table) && y >= table.y && y <= BottomOf(table);
}

// Whether no thing of the flow outside the table read from the text at `table` lies above it.
bool NothingAbove(const PageFlow& flow, const RectF& table) {
  return std::none_of(flow.things.begin(), flow.things.end(), [&](const FlowThing& thing) {
    const RectF& r = thing.object->rect;
    return (thing.table != nullptr || !HoldsLine(table, r)) && r.y < table.y - kEdgeSlack;
  });
}

// Whether no thing of the flow outside the table read from the text at `table` lies below it.
bool NothingBelow(const PageFlow& flow, const RectF& table) {
  const float bottom = BottomOf(table);
  return std::none_of(flow.things.begin(), flow.things.end(), [&](const FlowThing& thing) {
    const RectF& r = thing.object->rect;
    return (thing.table != nullptr || !HoldsLine(table, r)) && BottomOf(r) > bottom + kEdgeSlack;
  });
}

// A grid cell's words in order, one blank between two.
WString PieceText(const GridPiece& piece) {
  WString text;
  for (const GridLine& line : piece.lines) {
    for (const GridWord& word : line.words) {
      if (!text.empty()) text += u' ';
      text += word.text;
    }
  }
  return text;
}

int RowCount(const CLogicTable& table) {
  return table.rowBounds.size() < 2 ? 0 : static_cast<int>(table.rowBounds.size()) - 1;
}

}  // namespace

TableHead ReadTableHead(const CLogicTable& table, int count) {
  TableHead head;
  head.colBounds = table.colBounds;
  head.rows = RowCount(table);
  const int columns = table.colBounds.size() < 2 ? 0 : static_cast<int>(table.colBounds.size()) - 1;
  const int leading = std::min(count, head.rows);
  head.slots.assign(static_cast<std::size_t>(std::max(leading, 0)),
                    std::vector<WString>(static_cast<std::size_t>(columns)));
  head.closedAfter.assign(head.slots.size(), true);
  for (const auto& cell : table.cells) {
    if (cell == nullptr || !ValidCell(*cell, head.rows, columns)) continue;
    for (int r = cell->firstRow; r < cell->lastRow && r <= leading; ++r)
      head.closedAfter[static_cast<std::size_t>(r) - 1] = false;
    for (int r = cell->firstRow; r <= cell->lastRow && r <= leading; ++r) {
      for (int c = cell->firstCol; c <= cell->lastCol; ++c) {
        WString& slot =
            head.slots[static_cast<std::size_t>(r) - 1][static_cast<std::size_t>(c) - 1];
        if (r == cell->firstRow && c == cell->firstCol) {
          AppendContentText(cell->content.get(), 0, slot);
        } else {
          slot.assign(1, kCoveredMark);
        }
      }
    }
  }
  return head;
}

TableHead ReadGridTableHead(const GridTable& grid, const GridEdgeTable& edge, int firstRow,
                            int count) {
  TableHead head;
  head.rows = edge.rows;
  const int columns = std::min(edge.columns, grid.Columns());
  const int leading = std::min({count, edge.rows, grid.Rows() - firstRow});
  if (firstRow < 0 || columns < 1 || leading < 1) return head;
  head.slots.assign(static_cast<std::size_t>(leading),
                    std::vector<WString>(static_cast<std::size_t>(columns)));
  head.closedAfter.assign(head.slots.size(), true);
  std::vector<float> lefts(static_cast<std::size_t>(columns), 0.0f);
  std::vector<bool> placed(static_cast<std::size_t>(columns), false);
  float right = 0;
  bool rightPlaced = false;
  for (int r = 0; r < leading; ++r) {
    const std::vector<int>& row = grid.grid[static_cast<std::size_t>(firstRow + r)];
    for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c) {
      const int shown = row[static_cast<std::size_t>(c)];
      if (shown <= 0 || shown > static_cast<int>(grid.shown.size())) continue;
      const GridPiece& piece = grid.shown[static_cast<std::size_t>(shown) - 1];
      head.slots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = PieceText(piece);
      if (!placed[static_cast<std::size_t>(c)]) {
        lefts[static_cast<std::size_t>(c)] = piece.rect.x;
        placed[static_cast<std::size_t>(c)] = true;
      }
      if (c == columns - 1 && !rightPlaced) {
        right = RightOf(piece.rect);
        rightPlaced = true;
      }
    }
  }
  if (rightPlaced && std::all_of(placed.begin(), placed.end(), [](bool p) { return p; })) {
    head.colBounds = lefts;
    head.colBounds.push_back(right);
  }
  return head;
}

int RepeatedHeaderRows(const TableHead& above, const TableHead& below) {
  // A table has two columns at least (three bounds).
  if (above.colBounds.size() < 3 || above.colBounds.size() != below.colBounds.size()) return 0;
  for (std::size_t i = 0; i < above.colBounds.size(); ++i) {
    if (std::fabs(above.colBounds[i] - below.colBounds[i]) > kColumnSlack) return 0;
  }
  const int most = std::min({static_cast<int>(above.slots.size()),
                             static_cast<int>(below.slots.size()), above.rows - 1, below.rows - 1});
  int k = 0;
  while (k < most &&
         above.slots[static_cast<std::size_t>(k)] == below.slots[static_cast<std::size_t>(k)])
    ++k;
  // The repeated rows end where no merged cell reaches below them in either table.
  while (k > 0 && !(above.closedAfter[static_cast<std::size_t>(k) - 1] &&
                    below.closedAfter[static_cast<std::size_t>(k) - 1]))
    --k;
  // Rows without any text repeat nothing.
  bool anyText = false;
  for (int r = 0; r < k; ++r) {
    for (const WString& slot : above.slots[static_cast<std::size_t>(r)])
      anyText = anyText || (!slot.empty() && !IsCoveredSlot(slot));
  }
  return anyText ? k : 0;
}

namespace {

// Marks the grid's first rows when the table read from the text that the grid begins with goes
// on from `foot` (the page before's last such table, if it was the page just before), and gives
// the head of the one the grid ends with for the next page.
std::optional<TableHead> MarkGridTextTables(nsPDFData::CTextPage& page, const PageFlow& flow,
                                            const std::optional<TableHead>& foot) {
  if (page.textGrid == nullptr) return std::nullopt;
  GridTable& grid = *page.textGrid;
  const GridEdgeTable& first = grid.firstTable;
  if (foot && IsTextTable(first, grid) && NothingAbove(flow, first.rect)) {
    const int repeated =
        RepeatedHeaderRows(*foot, ReadGridTableHead(grid, first, 0, kMaxHeaderRows));
    if (repeated > 0) grid.continuation = SheetContinuation{SheetJoin::kContinuesAbove, repeated};
  }
  const GridEdgeTable& last = grid.lastTable;
  if (!IsTextTable(last, grid) || flow.floating || !NothingBelow(flow, last.rect))
    return std::nullopt;
  return ReadGridTableHead(grid, last, grid.Rows() - last.rows, kMaxHeaderRows);
}

}  // namespace

void SheetTableJoins::MarkPage(nsPDFData::CTextPage& page, int number) {
  const bool follows = footPage_ + 1 == number;
  const PageFlow flow = ReadPageFlow(page);
  const PageEnds ends = FindPageEnds(flow);
  if (ends.first != nullptr && foot_ && follows) {
    CLogicTable& table = *ends.first;
    const int repeated = RepeatedHeaderRows(foot_->head, ReadTableHead(table, kMaxHeaderRows));
    if (repeated > 0) {
      const SheetContinuation continuation{SheetJoin::kContinuesAbove, repeated};
      table.continuation = continuation;
      if (foot_->endsGrid && GridBeginsWith(page, table, RowCount(table)))
        page.textGrid->continuation = continuation;
    }
  }
  foot_.reset();
  gridFoot_ = MarkGridTextTables(page, flow, follows ? gridFoot_ : std::nullopt);
  footPage_ = number;
  if (ends.last != nullptr) {
    // A table that went on from the page before keeps the header it repeated as its head.
    foot_ = FootTable{ReadTableHead(*ends.last, kMaxHeaderRows),
                      GridEndsWith(page, *ends.last, RowCount(*ends.last))};
  }
}
