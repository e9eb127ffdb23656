#pragma once
// A ruled table (kind 3) and its cells.
#include <vector>

#include "model/geometry.h"
#include "model/text_base.h"
#include "model/text_line.h"
#include "foundation/wstring.h"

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
  int dashes[4] = {0, 0, 0, 0};
  float widths[4] = {0, 0, 0, 0};
};

struct CLogicCell {
  CLogicCell() = default;
  ~CLogicCell();  // deletes `content`
  CLogicCell(const CLogicCell&) = delete;
  CLogicCell& operator=(const CLogicCell&) = delete;

  nsPDFData::CTextBase* content = nullptr;  // owned; null when the cell holds no text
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
  int textIndex = -1;
  WString text;
  int mark = 0;
};

// Deletes the content and sets every field to its default.
void InitTableCell(CLogicCell& cell);
// Copies spans, borders, fill, textIndex, text and mark; the target ends without content.
void CopyTableCell(CLogicCell& target, const CLogicCell& source);
void ClearCellBorders(CLogicCell& cell);
void CopyCellBorders(CLogicCell& target, const CLogicCell& source);
void FreeCellText(CLogicCell& cell);

namespace nsPDFData {

// Owns its cells (and through them their contents).
class CLogicTable final : public CTextLine {
 public:
  CLogicTable() : CTextLine(kTextTable) {}
  // Same rect, boundaries and cells (without contents); ruleWidth 0; no words, no children.
  explicit CLogicTable(const CLogicTable& source);
  ~CLogicTable() override;

  std::vector<float> rowBounds;  // ascending y; n positions make n-1 rows
  std::vector<float> colBounds;  // ascending x
  std::vector<CLogicCell*> cells;
  float ruleWidth = 0;  // height of the bottom border rule's rectangle
};

inline CLogicTable* AsTable(CTextBase* object) { return dynamic_cast<CLogicTable*>(object); }
inline const CLogicTable* AsTable(const CTextBase* object) { return dynamic_cast<const CLogicTable*>(object); }

}  // namespace nsPDFData
