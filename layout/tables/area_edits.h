#pragma once
// Edits of a table area's grid as the preview makes them: adding, finding, removing and moving
// rule lines, selecting a range of cells and merging or splitting it. They change only the area's
// rule lists (and the selection); the caller rebuilds the area's table afterwards.
#include <vector>

#include "model/page_model.h"

// How close a pointer or a rule must come to a grid boundary to count as on it.
constexpr float kAreaEditTolerance = 4;

// A range of selected cells of one table area.
struct AreaCellSelection {
  // 1-based grid numbers as in CLogicCell; -1 when unset.
  int firstRow = -1;
  int firstCol = -1;
  int lastRow = -1;
  int lastCol = -1;
  // The two corners of the selecting drag, page points.
  float startX = 0;
  float startY = 0;
  float endX = 0;
  float endY = 0;
  // The table area whose cells are selected (not owned), or null.
  CPageArea* area = nullptr;
  // The selected cells, owned by the area's table.
  std::vector<CLogicCell*> cells;

  bool IsComplete() const { return firstRow >= 0 && firstCol >= 0 && lastRow >= 0 && lastCol >= 0; }
  // Forgets the area, the range and the cells.
  void Clear();
  // Whether some selected cell spans more than one row or column.
  bool HasSpannedCell() const;
};

// A new rule (horizontal when w > 2) added to the matching list, which stays sorted.
void AddAreaRuleLine(CPageArea& area, float x, float y, float w, float h);
// Many rules at once (each horizontal when wider than 2), each list sorted once afterwards: for
// readers that add thousands of rules, where sorting after each would cost n^2 log n.
void AddAreaRuleLines(CPageArea& area, const std::vector<RectF>& rules);
// The inner row (column) boundary within the tolerance of y (x) while the other coordinate lies
// within the table; -1 without a table, with no inner boundary, or when none is near.
int FindAreaRowLine(const CPageArea& area, float x, float y);
int FindAreaColumnLine(const CPageArea& area, float x, float y);
// Takes every rule of inner boundary `index` out of the area (and frees it).
void RemoveAreaRowLine(CPageArea& area, int index);
void RemoveAreaColumnLine(CPageArea& area, int index);
// Moves every rule of boundary `index` (outer ones included) to the new position.
void MoveAreaRowLine(CPageArea& area, int index, float y);
void MoveAreaColumnLine(CPageArea& area, int index, float x);

// The grid slot (1-based row, column) holding the point; (-1, -1) past the last boundary.
struct GridSlot {
  int row = -1;
  int col = -1;
};
GridSlot GridSlotAt(const nsPDFData::CLogicTable& table, float x, float y);
// Fills the selection from its drag corners: the smallest range covering both that no merged
// cell crosses. Leaves it empty when the area has no table.
void SelectAreaCells(CPageArea& area, AreaCellSelection& selection);
// Removes the rule pieces inside the selected range, so that it becomes one cell.
void MergeAreaCells(CPageArea& area, const AreaCellSelection& selection);
// Adds or stretches rules on the grid boundaries inside the range, so that its merged cells split.
void SplitAreaCells(CPageArea& area, const AreaCellSelection& selection);
// Replaces the area's table by one built from its own rules (none when they make no grid).
void RebuildAreaTable(CPageArea& area);
