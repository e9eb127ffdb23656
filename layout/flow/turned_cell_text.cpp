// Text turned upright inside a table's cell joins the cell (see the header). A line belongs to
// the cell that holds most of its box; the cell's middle is not enough, for a sideways header
// often stands at one side of its cell.
#include "layout/flow/turned_cell_text.h"

#include <algorithm>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "model/float_item.h"
#include "model/logic_table.h"

using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A line lies in a cell when at least this share of its box does.
constexpr float kInCellShare = 0.8f;
// Containers are looked into at most this many levels deep for tables (block, column section,
// column, paragraph).
constexpr int kMostDepth = 8;

void CollectTables(CTextBase* node, int depth, std::vector<CLogicTable*>& tables) {
  if (node == nullptr || depth > kMostDepth) return;
  if (CLogicTable* table = nsPDFData::AsTable(node)) {
    tables.push_back(table);
    return;  // a table's cells are not looked into: their text is no flow of the page
  }
  if (CTextLine* container = nsPDFData::AsLine(node)) {
    for (CTextBase* child : container->children) CollectTables(child, depth + 1, tables);
  }
}

bool IsTurned(const CFloatItem& item) { return item.rotation == 90 || item.rotation == 270; }

// The union of the line's words' boxes; empty for a line without words.
RectF WordsBox(const CTextLine& line) {
  RectF box;
  bool any = false;
  for (const CTextBase* word : line.words) {
    box = any ? UnionRect(box, word->rect) : word->rect;
    any = true;
  }
  return box;
}

RectF CellRect(const CLogicTable& table, const CLogicCell& cell) {
  const auto rows = static_cast<int>(table.rowBounds.size());
  const auto cols = static_cast<int>(table.colBounds.size());
  if (cell.firstRow < 1 || cell.firstCol < 1 || cell.lastRow >= rows || cell.lastCol >= cols ||
      cell.lastRow < cell.firstRow || cell.lastCol < cell.firstCol)
    return {};
  const float left = table.colBounds[static_cast<std::size_t>(cell.firstCol - 1)];
  const float top = table.rowBounds[static_cast<std::size_t>(cell.firstRow - 1)];
  return {left, top, table.colBounds[static_cast<std::size_t>(cell.lastCol)] - left,
          table.rowBounds[static_cast<std::size_t>(cell.lastRow)] - top};
}

// The cell of the tables holding the box, or null.
CLogicCell* CellHolding(const std::vector<CLogicTable*>& tables, const RectF& box) {
  const float area = box.width * box.height;
  if (!(area > 0)) return nullptr;
  for (CLogicTable* table : tables) {
    for (const std::unique_ptr<CLogicCell>& cell : table->cells) {
      if (cell == nullptr) continue;
      const RectF rect = CellRect(*table, *cell);
      const float across = std::max(0.0f, OverlapWidth(rect, box));
      const float down = std::max(0.0f, OverlapHeight(rect, box));
      if (across * down >= kInCellShare * area) return cell.get();
    }
  }
  return nullptr;
}

}  // namespace

void MoveTurnedTextIntoTableCells(nsPDFData::CTextPage& page) {
  if (std::none_of(page.floatItems.begin(), page.floatItems.end(),
                   [](const CFloatItem* item) { return item != nullptr && IsTurned(*item); }))
    return;
  std::vector<CLogicTable*> tables;
  for (CTextBase* block : page.blocks) CollectTables(block, 0, tables);
  for (CFloatItem* item : page.floatItems) {
    if (item != nullptr && !IsTurned(*item)) CollectTables(item->object.get(), 0, tables);
  }
  if (tables.empty()) return;
  std::erase_if(page.floatItems, [&](CFloatItem* item) {
    if (item == nullptr || !IsTurned(*item)) return false;
    CTextLine* line = nsPDFData::AsLine(item->object.get());
    if (line == nullptr || line->kind != nsPDFData::kTextLine || line->words.empty()) return false;
    CLogicCell* cell = CellHolding(tables, WordsBox(*line));
    if (cell == nullptr) return false;
    CTextLine* content = nsPDFData::AsLine(cell->content.get());
    if (content == nullptr) {
      content = page.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
      cell->content = content;
      content->children.push_back(line);
      RecomputeBounds(content);
    } else {
      content->children.push_back(line);
    }
    return true;
  });
}
