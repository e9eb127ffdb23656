// Finds the table at the foot of a page and the one at the head of the next, compares their
// columns and leading rows, and marks the second as going on from the first (see the header for
// why only a repeated header joins them). A table counts as the page's first (last) when it is
// the first (last) thing the sheet writers meet in the page's flow, and no text or other table
// of the page lies above (below) it.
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
constexpr char16_t kCoveredSlot[] = u"\u0001";

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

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

PageEnds FindPageEnds(nsPDFData::CTextPage& page) {
  std::vector<FlowThing> things;
  for (CTextBase* block : page.blocks) {
    CTextLine* container = nsPDFData::AsLine(block);
    // A table standing as a block of its own is not written on a sheet.
    if (container == nullptr || nsPDFData::AsTable(block) != nullptr) continue;
    for (CTextBase* child : container->children) CollectFlow(child, 0, things);
  }
  PageEnds ends;
  if (things.empty()) return ends;
  std::vector<RectF> others;
  for (const FlowThing& thing : things) others.push_back(thing.object->rect);
  bool floating = false;
  for (const CFloatItem* item : page.floatItems) {
    if (item != nullptr && item->object.get() != nullptr) floating = true;
  }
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

bool GridBeginsWith(const nsPDFData::CTextPage& page, const CLogicTable& table, int rows) {
  return page.textGrid != nullptr && page.textGrid->firstTable.rows == rows &&
         SameRect(page.textGrid->firstTable.rect, table.rect);
}

bool GridEndsWith(const nsPDFData::CTextPage& page, const CLogicTable& table, int rows) {
  return page.textGrid != nullptr && page.textGrid->lastTable.rows == rows &&
         SameRect(page.textGrid->lastTable.rect, table.rect);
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
          slot = kCoveredSlot;
        }
      }
    }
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
      anyText = anyText || (!slot.empty() && slot != kCoveredSlot);
  }
  return anyText ? k : 0;
}

void SheetTableJoins::MarkPage(nsPDFData::CTextPage& page, int number) {
  const PageEnds ends = FindPageEnds(page);
  if (ends.first != nullptr && foot_ && footPage_ + 1 == number) {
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
  footPage_ = number;
  if (ends.last != nullptr) {
    // A table that went on from the page before keeps the header it repeated as its head.
    foot_ = FootTable{ReadTableHead(*ends.last, kMaxHeaderRows),
                      GridEndsWith(page, *ends.last, RowCount(*ends.last))};
  }
}
