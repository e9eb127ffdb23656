// The margin of a table's cells is read from its text: the cell whose text starts nearest its
// left side has left-aligned text there, and table makers keep the same margin on both sides
// of every cell. Centred and right-aligned lines are then judged against the cell less that
// margin, as body lines are against their column.
#include "layout/flow/cell_alignment.h"

#include <algorithm>

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A cell margin beyond this (points) is no margin but text that starts further in (a table
// whose cells are all centred): the margin is taken as this much at most.
constexpr float kMostCellMargin = 6;

// The least distance of a line under `node` from `left`; `least` keeps it.
void LeastLineInset(const CTextBase* node, float left, float& least) {
  const CTextLine* container = nsPDFData::AsLine(node);
  if (container == nullptr || nsPDFData::AsTable(node) != nullptr) return;
  if (container->kind == nsPDFData::kTextLine && !container->words.empty()) {
    least = std::min(least, container->rect.x - left);
    return;
  }
  for (const CTextBase* child : container->children) LeastLineInset(child, left, least);
}

}  // namespace

float CellTextMargin(const nsPDFData::CLogicTable& table) {
  float least = kMostCellMargin;
  for (const auto& cell : table.cells) {
    if (cell == nullptr || cell->content == nullptr || cell->firstCol < 1 ||
        static_cast<std::size_t>(cell->firstCol) > table.colBounds.size()) {
      continue;
    }
    const float left = table.colBounds[static_cast<std::size_t>(cell->firstCol - 1)] +
                       cell->borders.widths[kSideLeft];
    LeastLineInset(cell->content.get(), left, least);
  }
  return std::max(0.0f, least);
}

TextReach CellTextReach(float left, float right, float margin) {
  return {left + margin, right - margin};
}
