// Tables of a slide: a ruled table keeps the grid of the PDF as a DrawingML table, one grid
// column per pair of neighbouring column boundaries and one row per pair of row boundaries.
// Merged cells become spans (the covered positions carry only the merge marks), every cell keeps
// its fill and its border lines, a line shared with the cell to its left or above it written once
// by that neighbour. Every grid row is written and every grid position holds a cell, so the table
// always matches its grid, also where the table passes left a gap. A table's markup is most of a
// slide's bytes, so cells carry nothing a reader takes by default: no solid dash, no indentation
// between the elements of their text (it is written without), and no properties where a span
// covers them. Where most of a table's cells draw one line, the table takes that line from a
// style of the job's and its cells write only the sides that differ: another line, or none.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

namespace {

// A fill whose three channels are all lighter than this is left out: it is the page's white.
constexpr double kNearWhiteChannel = 225;
// The start and end of a cell's text body: its body properties are required, a list style is not.
constexpr std::string_view kCellBodyStart = "<a:txBody><a:bodyPr/>";
constexpr std::string_view kCellBodyEnd = "</a:txBody>";
// Every cell's properties: no inner margins, so the text stands where the page had it; a cell
// whose empty first paragraph is written as its top margin has that margin above.
constexpr std::string_view kCellPropertiesStart =
    "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"";
constexpr std::string_view kCellPropertiesTopStart = "<a:tcPr marL=\"0\" marR=\"0\" marT=\"";
constexpr std::string_view kCellPropertiesTopEnd = "\" marB=\"0\"";
// A position no cell covers: an empty cell without lines or fill.
constexpr std::string_view kFillerCell =
    "<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody>"
    "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"/></a:tc>";

// A position no cell covers in a table with a style line: an empty cell with none of its sides
// drawn.
constexpr std::string_view kStyledFillerCell =
    "<a:tc><a:txBody><a:bodyPr/><a:p/></a:txBody>"
    "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"><a:lnL><a:noFill/></a:lnL>"
    "<a:lnR><a:noFill/></a:lnR><a:lnT><a:noFill/></a:lnT><a:lnB><a:noFill/></a:lnB></a:tcPr>"
    "</a:tc>";
// What a side costs in a cell's properties, written as a thin solid line and as no line: the
// estimates that weigh a table with a style line against one whose cells draw all their lines.
constexpr std::size_t kLineSideBytes = 78;
constexpr std::size_t kNoLineSideBytes = 26;
// The cell sides' element names, by side.
constexpr const char* kSideNames[4] = {"a:lnL", "a:lnR", "a:lnT", "a:lnB"};

void AppendColorFillXml(std::string& xml, double red, double green, double blue) {
  xml += "<a:solidFill><a:srgbClr val=\"";
  xml += RgbFloatToHex<char>(static_cast<float>(red), static_cast<float>(green),
                             static_cast<float>(blue));
  xml += "\"/></a:solidFill>";
}

// Whether a solid line names its dash: left out it is the default, but a reader that carries one
// side's properties over to the side across the cell needs it said.
enum class SolidDash { kLeftOut, kWritten };

// What follows a cell line's name up to its end tag: width, colour and dash (none for a solid
// line, the default, unless asked). The cells of a table mostly share their lines, so the last one
// made is kept and used again while it fits.
class CellLineMarkup {
 public:
  // Adds `<name ...>...</name>` to `xml`.
  void Append(std::string& xml, const char* name, float width, DashClass dash,
              const RgbaColor& color, SolidDash solid = SolidDash::kLeftOut) {
    if (!made_ || width != width_ || dash != dash_ || solid != solid_ || color.red != color_.red ||
        color.green != color_.green || color.blue != color_.blue) {
      made_ = true;
      width_ = width;
      dash_ = dash;
      solid_ = solid;
      color_ = color;
      body_ = " w=\"" + pptx::LineWidthText(width) + "\">";
      AppendColorFillXml(body_, color.red, color.green, color.blue);
      if (dash != kDashSolid || solid == SolidDash::kWritten) {
        body_ += "<a:prstDash val=\"" + DrawingDashName(dash) + "\"/>";
      }
    }
    xml += '<';
    xml += name;
    xml += body_;
    xml += "</";
    xml += name;
    xml += '>';
  }

 private:
  bool made_ = false;
  float width_ = 0;
  DashClass dash_ = kDashSolid;
  SolidDash solid_ = SolidDash::kLeftOut;
  RgbaColor color_;
  std::string body_;
};

// Whether side `side` of `a` and side `other` of `b` are drawn with the same line.
bool SameLine(const CLogicCell& a, CellSide side, const CLogicCell& b, CellSide other) {
  const RgbaColor& first = a.borders.colors[side];
  const RgbaColor& second = b.borders.colors[other];
  return first.alpha != 0 && second.alpha != 0 && first.red == second.red &&
         first.green == second.green && first.blue == second.blue &&
         a.borders.widths[side] == b.borders.widths[other] &&
         a.borders.dashes[side] == b.borders.dashes[other];
}

const CLogicCell* OwnerAt(const PptxTableGrid& grid, int row, int column) {
  return grid.owners[static_cast<std::size_t>(row - 1) * grid.columns + (column - 1)];
}

// Whether the cell's left side (`side` kSideLeft) or top side (kSideTop) is drawn already by the
// cells across it: along the whole side the cell holds its own positions and a cell that ends
// there draws the same line on its facing side. A reader draws the line shared by two cells from
// either of them, so it is written once.
bool DrawnByNeighbours(const PptxTableGrid& grid, const CLogicCell& cell, CellSide side) {
  const bool left = side == kSideLeft;
  if ((left ? cell.firstCol : cell.firstRow) == 1) return false;
  const int first = left ? cell.firstRow : cell.firstCol;
  const int last = left ? cell.lastRow : cell.lastCol;
  for (int k = first; k <= last; ++k) {
    const int row = left ? k : cell.firstRow;
    const int column = left ? cell.firstCol : k;
    if (OwnerAt(grid, row, column) != &cell) return false;
    const CLogicCell* across =
        left ? OwnerAt(grid, row, column - 1) : OwnerAt(grid, row - 1, column);
    if (across == nullptr || across == &cell) return false;
    if ((left ? across->lastCol : across->lastRow) != (left ? column : row) - 1) return false;
    if (!SameLine(cell, side, *across, left ? kSideRight : kSideBottom)) return false;
  }
  return true;
}

// Which of the cell's sides its properties write.
struct WrittenSides {
  bool side[4] = {true, true, true, true};
};

WrittenSides SidesToWrite(const PptxTableGrid& grid, const CLogicCell& cell) {
  WrittenSides sides;
  sides.side[kSideLeft] = !DrawnByNeighbours(grid, cell, kSideLeft);
  sides.side[kSideTop] = !DrawnByNeighbours(grid, cell, kSideTop);
  return sides;
}

TableLine LineOf(const CLogicCell& cell, int side) {
  const RgbaColor& color = cell.borders.colors[side];
  return TableLine{cell.borders.widths[side], cell.borders.dashes[side], color.red, color.green,
                   color.blue};
}

// The line most of the table's cell sides draw, found when taking it from a style makes the
// cells' markup smaller than writing every line (each shared line once).
struct CommonTableLine {
  bool found = false;
  TableLine line;
};

CommonTableLine ChooseCommonLine(const PptxTableGrid& grid) {
  struct Tally {
    TableLine line;
    std::size_t sides = 0;
  };
  std::vector<Tally> tallies;
  std::size_t lineSides = 0;     // sides drawn with some line
  std::size_t bareSides = 0;     // sides drawn with none, fillers' included
  std::size_t writtenLines = 0;  // lines written without a style
  for (std::size_t k = 0; k < grid.owners.size(); ++k) {
    const CLogicCell* cell = grid.owners[k];
    if (cell == nullptr) {
      bareSides += 4;
      continue;
    }
    const int row = static_cast<int>(k / grid.columns) + 1;
    const int column = static_cast<int>(k % grid.columns) + 1;
    if (row != cell->firstRow || column != cell->firstCol) continue;  // covered by a span
    const WrittenSides written = SidesToWrite(grid, *cell);
    for (int side = 0; side < 4; ++side) {
      if (cell->borders.colors[side].alpha == 0) {
        ++bareSides;
        continue;
      }
      ++lineSides;
      if (written.side[side]) ++writtenLines;
      const TableLine line = LineOf(*cell, side);
      auto tally = std::find_if(tallies.begin(), tallies.end(),
                                [&line](const Tally& t) { return t.line == line; });
      if (tally == tallies.end()) tally = tallies.insert(tallies.end(), Tally{line, 0});
      ++tally->sides;
    }
  }
  CommonTableLine common;
  if (tallies.empty()) return common;
  const Tally& most =
      *std::max_element(tallies.begin(), tallies.end(),
                        [](const Tally& a, const Tally& b) { return a.sides < b.sides; });
  const std::size_t withStyle =
      bareSides * kNoLineSideBytes + (lineSides - most.sides) * kLineSideBytes;
  if (withStyle < writtenLines * kLineSideBytes) {
    common.found = true;
    common.line = most.line;
  }
  return common;
}

// The opening tag of the cell at grid position (row, column), with its merge marks; a covered
// position's cell is written whole, an empty element. Returns whether the position is covered.
bool AppendCellStartXml(std::string& xml, const CLogicCell& cell, int row, int column) {
  Utf8XmlElement tc("a:tc");
  const int rowSpan = cell.lastRow - cell.firstRow + 1;
  const int colSpan = cell.lastCol - cell.firstCol + 1;
  if (rowSpan > 1) {
    if (row == cell.firstRow) {
      tc.Attr("rowSpan", rowSpan);
    } else {
      tc.Attr("vMerge", 1);
    }
  }
  if (colSpan > 1) {
    if (column == cell.firstCol) {
      tc.Attr("gridSpan", colSpan);
    } else {
      tc.Attr("hMerge", 1);
    }
  }
  const bool covered = row != cell.firstRow || column != cell.firstCol;
  if (covered) {
    tc.EmptyTo(xml);
  } else {
    tc.OpenTo(xml);
  }
  return covered;
}

// Adds the cell's sides to `xml` where the table has no style line: the lines of the sides it
// writes, each only where it has one.
void AppendOwnLinesXml(std::string& xml, const CLogicCell& cell, const WrittenSides& sides,
                       CellLineMarkup& lines) {
  for (int side = 0; side < 4; ++side) {
    if (!sides.side[side]) continue;
    if (cell.borders.colors[side].alpha == 0) continue;  // the side has no line
    lines.Append(xml, kSideNames[side], cell.borders.widths[side], cell.borders.dashes[side],
                 cell.borders.colors[side]);
  }
}

// Adds the cell's sides to `xml` where the table's style draws `common` on every side: a side
// without a line says so, a side with another line writes it, a side with the common one
// nothing. A reader may carry what the left (top) side sets over to the right (bottom) one where
// both are inner borders, so when the first side of a pair is written, the second is written in
// full too: its fill, width and, after a dashed first side, its dash.
void AppendLinesBesideStyleXml(std::string& xml, const CLogicCell& cell, const TableLine& common,
                               CellLineMarkup& lines) {
  for (const int first : {kSideLeft, kSideTop}) {
    const int second = first == kSideLeft ? kSideRight : kSideBottom;
    const bool firstHasLine = cell.borders.colors[first].alpha != 0;
    const bool firstWritten = !firstHasLine || !(LineOf(cell, first) == common);
    const bool firstDashed = firstHasLine && cell.borders.dashes[first] != kDashSolid;
    for (const int side : {first, second}) {
      const bool hasLine = cell.borders.colors[side].alpha != 0;
      const bool carried = side == second && firstWritten;
      if (!hasLine) {
        xml += '<';
        xml += kSideNames[side];
        xml += "><a:noFill/></";
        xml += kSideNames[side];
        xml += '>';
      } else if (carried || !(LineOf(cell, side) == common)) {
        const SolidDash solid = carried && firstDashed ? SolidDash::kWritten : SolidDash::kLeftOut;
        lines.Append(xml, kSideNames[side], cell.borders.widths[side], cell.borders.dashes[side],
                     cell.borders.colors[side], solid);
      }
    }
  }
}

// The cell's properties: its top margin in EMU, its lines (all of its own, or those beside the
// table's style line) and its fill, each only where it has one.
void AppendCellPropertiesXml(std::string& xml, const PptxTableGrid& grid, const CLogicCell& cell,
                             std::int64_t topMargin, const CommonTableLine& common,
                             CellLineMarkup& lines) {
  if (topMargin > 0) {
    xml += kCellPropertiesTopStart;
    xml += pptx::Dec(topMargin);
    xml += kCellPropertiesTopEnd;
  } else {
    xml += kCellPropertiesStart;
  }
  const std::size_t start = xml.size();
  xml += '>';
  if (common.found) {
    AppendLinesBesideStyleXml(xml, cell, common.line, lines);
  } else {
    AppendOwnLinesXml(xml, cell, SidesToWrite(grid, cell), lines);
  }
  AppendCellFillXml(xml, cell.fillRed, cell.fillGreen, cell.fillBlue, cell.fillAlpha);
  if (xml.size() == start + 1) {
    xml.replace(start, 1, "/>");
  } else {
    xml += "</a:tcPr>";
  }
}

}  // namespace

std::string DrawingDashName(DashClass dash) {
  switch (dash) {
    case kDashDash: return "sysDash";
    case kDashDot: return "dot";
    case kDashDashDot: return "sysDashDot";
    case kDashDashDotDot: return "sysDashDotDot";
    default: return "solid";
  }
}

void AppendCellBorderXml(std::string& xml, const char* name, float width, DashClass dash,
                         const RgbaColor& color) {
  if (color.alpha == 0) return;
  CellLineMarkup().Append(xml, name, width, dash, color);
}

void AppendCellFillXml(std::string& xml, double red, double green, double blue, double alpha) {
  if (alpha == 0) return;
  if (red > kNearWhiteChannel && green > kNearWhiteChannel && blue > kNearWhiteChannel) return;
  AppendColorFillXml(xml, red, green, blue);
}

PptxTableGrid::PptxTableGrid(int rowCount, int columnCount)
    : rows(rowCount > 0 ? rowCount : 0),
      columns(columnCount > 0 ? columnCount : 0),
      rowHeights(static_cast<std::size_t>(rows), 0.0f),
      owners(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), nullptr) {}

void PlaceTableCell(PptxTableGrid& grid, const CLogicCell& cell) {
  if (cell.firstRow < 1 || cell.firstCol < 1 || cell.lastRow > grid.rows ||
      cell.lastCol > grid.columns || cell.lastRow < cell.firstRow || cell.lastCol < cell.firstCol) {
    return;
  }
  for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
    for (int c = cell.firstCol; c <= cell.lastCol; ++c) {
      const CLogicCell*& owner =
          grid.owners[static_cast<std::size_t>(r - 1) * grid.columns + (c - 1)];
      if (owner == nullptr) owner = &cell;  // the first cell in list order owns it
    }
  }
}

void PptxSlideMarkup::AppendTableXml(std::string& xml, const nsPDFData::CLogicTable& table) {
  PptxTableGrid grid(static_cast<int>(table.rowBounds.size()) - 1,
                     static_cast<int>(table.colBounds.size()) - 1);
  for (int r = 0; r < grid.rows; ++r) {
    grid.rowHeights[static_cast<std::size_t>(r)] =
        table.rowBounds[static_cast<std::size_t>(r) + 1] -
        table.rowBounds[static_cast<std::size_t>(r)];
  }
  for (const auto& cell : table.cells) {
    if (cell) PlaceTableCell(grid, *cell);
  }
  const CommonTableLine common = ChooseCommonLine(grid);
  xml += "<a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>";
  xml += common.found ? job_.tableStyles.StyleFor(common.line) : std::string(kPlainTableStyleId);
  xml += "</a:tableStyleId></a:tblPr><a:tblGrid>";
  for (std::size_t c = 1; c < table.colBounds.size(); ++c) {
    Utf8XmlElement("a:gridCol")
        .Attr("w", pptx::PositiveEmuText(table.colBounds[c] - table.colBounds[c - 1]))
        .EmptyTo(xml);
  }
  xml += "</a:tblGrid>";
  // Every row and every position of the grid, cell by cell straight into the slide's markup.
  CellLineMarkup lines;
  for (int r = 0; r < grid.rows; ++r) {
    Utf8XmlElement("a:tr")
        .Attr("h", pptx::PositiveEmuText(grid.rowHeights[static_cast<std::size_t>(r)]))
        .OpenTo(xml);
    for (int c = 0; c < grid.columns; ++c) {
      const CLogicCell* cell = grid.owners[static_cast<std::size_t>(r) * grid.columns + c];
      if (cell == nullptr) {
        xml += common.found ? kStyledFillerCell : kFillerCell;
        continue;
      }
      if (AppendCellStartXml(xml, *cell, r + 1, c + 1)) continue;  // covered by a span
      xml += kCellBodyStart;
      const std::int64_t topMargin = AppendCellTextXml(xml, *cell);
      xml += kCellBodyEnd;
      AppendCellPropertiesXml(xml, grid, *cell, topMargin, common, lines);
      xml += "</a:tc>";
    }
    xml += "</a:tr>";
  }
  xml += "</a:tbl>";
}
