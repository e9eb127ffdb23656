#pragma once
// A ruled table as the table passes rebuild it from a table area: the row and column boundaries
// found from the rules, and the cells laid on that grid, each with its sides, fill and text. The
// flow places the table among the paragraphs and the writers write it as a table.
#include <memory>
#include <vector>

#include "foundation/wstring.h"
#include "model/draw_items.h"
#include "model/geometry.h"
#include "model/sheet_join.h"
#include "model/text_base.h"
#include "model/text_line.h"

// Index of a side in CellBorderSet.
enum CellSide : int {
  kSideLeft = 0,
  kSideRight = 1,
  kSideTop = 2,
  kSideBottom = 3,
};

// The four sides of a cell, left, right, top, bottom: colours (0..255, alpha 0 for no line), then
// dash classes, then line widths in points. All zero when new.
struct CellBorderSet {
  RgbaColor colors[4];
  DashClass dashes[4] = {kDashSolid, kDashSolid, kDashSolid, kDashSolid};
  float widths[4] = {0, 0, 0, 0};
};

// Everything of a cell but its text objects: a plain value that copies as a whole.
struct CellFrame {
  // 1-based grid slots: rows firstRow..lastRow lie between row boundaries firstRow-1 and lastRow.
  int firstRow = 0;
  int firstCol = 0;
  int lastRow = 0;
  int lastCol = 0;
  CellBorderSet borders;
  double fillRed = 0;
  double fillGreen = 0;
  double fillBlue = 0;
  double fillAlpha = 0;
  // Not read by any pass or writer today.
  int textIndex = -1;
  WString text;
  int mark = 0;
};

struct CLogicCell : CellFrame {
  // Views of the page's lines, in the page's arena; null when the cell holds no text.
  nsPDFData::ArenaRef<nsPDFData::CTextBase> content;

  // A new cell with the same frame and no content.
  std::unique_ptr<CLogicCell> CopyWithoutContent() const;
};

namespace nsPDFData {

// Owns its cells; their contents belong to the page's arena, so a table with contents does not
// outlive its page (copies of it leave the contents behind).
class CLogicTable final : public CTextLine {
 public:
  CLogicTable() : CTextLine(kTextTable, NodeClass::kTable) {}
  // Same rect, boundaries and cells (without contents); ruleWidth 0; no words, no children.
  explicit CLogicTable(const CLogicTable& source);
  ~CLogicTable() override = default;

  std::vector<float> rowBounds;  // ascending y; n positions make n-1 rows
  std::vector<float> colBounds;  // ascending x
  std::vector<std::unique_ptr<CLogicCell>> cells;
  float ruleWidth = 0;  // height of the bottom border rule's rectangle
  // Set for one-sheet outputs when the table goes on from the last table of the page before.
  SheetContinuation continuation;

  // The width (points) of the drawn left border of the cell in the first row and column; 0 where
  // that cell has none or the table has no such cell. Word-processor readers draw each upright
  // border on its column boundary but place the first boundary half this width left of the
  // table's stated indent, so their writers state the indent that much further right.
  float LeadingBorderWidth() const;
};

// The class tag tells what a dynamic_cast would (the class is final), without its walk of the
// class tree.
inline const CLogicTable* AsTable(const CTextBase* object) {
  return object && object->Class() == CTextBase::NodeClass::kTable
             ? static_cast<const CLogicTable*>(object)
             : nullptr;
}
inline CLogicTable* AsTable(CTextBase* object) {
  return const_cast<CLogicTable*>(AsTable(static_cast<const CTextBase*>(object)));
}

}  // namespace nsPDFData
