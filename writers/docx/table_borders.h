#pragma once
// The borders of a Word table: the table states once, in its properties, the border most of its
// cells' sides carry, for its outer edges and its inner lines alike, and each cell states only
// the sides where its own border differs. A side a cell leaves out takes the table's border for
// its place (the outer edges at the table's rim, the inner lines inside), and all six places
// carry the same border, so every side of every cell looks as if the cell had stated all four:
// a table of uniformly ruled cells is written with one set of borders instead of one per cell.
#include <optional>
#include <string>
#include <string_view>

#include "model/logic_table.h"

namespace docx {

// One side of a cell as its markup gives it: equal looks write equal markup.
struct BorderLook {
  bool drawn = false;  // false: a transparent line, written as nil without its colour
  std::string_view style;
  // The colour's channels as the colour's hex digits are made from them (zero when not drawn).
  float red = 0;
  float green = 0;
  float blue = 0;
  int size = 0;  // eighths of a point

  bool operator==(const BorderLook&) const = default;
};

// Border style of a DashClass: dashes, dots, dash-dots and dash-dot-dots as Word names them,
// else single.
std::string_view WordBorderStyleName(int dash);

// The look of one side of a cell's borders.
BorderLook LookOfSide(const CellBorderSet& borders, CellSide side);

// The look most sides of the table's cells carry, counting the cells that fit the table's grid;
// of looks carried equally often, the one met first. None when no cell fits the grid.
std::optional<BorderLook> MostCommonBorderLook(const nsPDFData::CLogicTable& table);

// w:tblBorders with the look on every edge and inner line of the table.
void AppendTableBorders(std::string& out, const BorderLook& look);

// The cell's w:tcBorders with the sides whose look differs from the table's, `tableLook` (all
// four without one); nothing when every side has the table's look.
void AppendCellBorders(std::string& out, const CellBorderSet& borders,
                       const std::optional<BorderLook>& tableLook);

}  // namespace docx
