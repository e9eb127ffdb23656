// Tables of a slide: a ruled table keeps the grid of the PDF as a DrawingML table, one grid
// column per pair of neighbouring column boundaries and one row per pair of row boundaries.
// Merged cells become spans (the covered positions carry the merge marks), every cell keeps its
// own four border lines and its fill. Every grid row is written and every grid position holds a
// cell, so the table always matches its grid, also where the table passes left a gap.
#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

namespace {

// A fill whose three channels are all lighter than this is left out: it is the page's white.
constexpr double kNearWhiteChannel = 225;
// The table style that draws nothing of its own, so the cells' own borders and fills show.
constexpr char kPlainTableStyle[] = "{2D5ABB26-0587-4C30-8999-92F81FD0307C}";

std::string ColorFillXml(double red, double green, double blue) {
  return Utf8XmlElement("a:solidFill")
      .Wrap(Utf8XmlElement("a:srgbClr")
                .Attr("val", RgbFloatToHex<char>(static_cast<float>(red), static_cast<float>(green),
                                                 static_cast<float>(blue)))
                .Empty());
}

std::string CellBodyXml(const std::string& paragraphs) {
  return Utf8XmlElement("a:txBody")
      .Wrap(Utf8XmlElement("a:bodyPr").Empty() + Utf8XmlElement("a:lstStyle").Empty() +
            (paragraphs.empty() ? Utf8XmlElement("a:p").Wrap(Utf8XmlElement("a:pPr").Empty())
                                : paragraphs));
}

Utf8XmlElement CellPropertiesElement() {
  return std::move(
      Utf8XmlElement("a:tcPr").Attr("marL", 0).Attr("marR", 0).Attr("marT", 0).Attr("marB", 0));
}

// A position no cell covers: an empty cell without lines or fill.
std::string FillerCellXml() {
  return Utf8XmlElement("a:tc").Wrap(CellBodyXml(std::string()) + CellPropertiesElement().Empty());
}

std::string CellXml(const CLogicCell& cell, const std::string& text, int row, int column) {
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
  const bool origin = row == cell.firstRow && column == cell.firstCol;
  static const char* const kSides[4] = {"a:lnL", "a:lnR", "a:lnT", "a:lnB"};
  std::string lines;
  for (int side = 0; side < 4; ++side) {
    lines += BuildCellBorderXml(kSides[side], cell.borders.widths[side], cell.borders.dashes[side],
                                cell.borders.colors[side]);
  }
  lines += BuildCellFillXml(cell.fillRed, cell.fillGreen, cell.fillBlue, cell.fillAlpha);
  const Utf8XmlElement properties = CellPropertiesElement();
  return tc.Wrap(CellBodyXml(origin ? text : std::string()) +
                 (lines.empty() ? properties.Empty() : properties.Wrap(lines)));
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

std::string BuildCellBorderXml(const char* name, float width, DashClass dash,
                               const RgbaColor& color) {
  if (color.alpha == 0) return std::string();
  return Utf8XmlElement(name)
      .Attr("w", pptx::LineWidthText(width))
      .Wrap(ColorFillXml(color.red, color.green, color.blue) +
            Utf8XmlElement("a:prstDash").Attr("val", DrawingDashName(dash)).Empty());
}

std::string BuildCellFillXml(double red, double green, double blue, double alpha) {
  if (alpha == 0) return std::string();
  if (red > kNearWhiteChannel && green > kNearWhiteChannel && blue > kNearWhiteChannel) {
    return std::string();
  }
  return ColorFillXml(red, green, blue);
}

PptxTableGrid::PptxTableGrid(int rowCount, int columnCount)
    : rows(rowCount > 0 ? rowCount : 0),
      columns(columnCount > 0 ? columnCount : 0),
      rowHeights(static_cast<std::size_t>(rows), 0.0f),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

void PlaceTableCell(PptxTableGrid& grid, const CLogicCell& cell, const std::string& text) {
  if (cell.firstRow < 1 || cell.firstCol < 1 || cell.lastRow > grid.rows ||
      cell.lastCol > grid.columns || cell.lastRow < cell.firstRow || cell.lastCol < cell.firstCol) {
    return;
  }
  for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
    for (int c = cell.firstCol; c <= cell.lastCol; ++c) {
      std::string& slot = grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c - 1)];
      if (slot.empty()) slot = CellXml(cell, text, r, c);  // the first cell in list order owns it
    }
  }
}

std::string BuildTableGridXml(const PptxTableGrid& grid, const std::vector<float>& colBounds) {
  std::string columns;
  for (std::size_t c = 1; c < colBounds.size(); ++c) {
    columns += Utf8XmlElement("a:gridCol")
                   .Attr("w", pptx::PositiveEmuText(colBounds[c] - colBounds[c - 1]))
                   .Empty();
  }
  std::string body = Utf8XmlElement("a:tblPr")
                         .Attr("firstRow", 1)
                         .Attr("bandRow", 1)
                         .Wrap(Utf8XmlElement("a:tableStyleId").Wrap(kPlainTableStyle)) +
                     Utf8XmlElement("a:tblGrid").Wrap(columns);
  for (int r = 0; r < grid.rows; ++r) {
    std::string cells;
    for (int c = 0; c < grid.columns; ++c) {
      const std::string& cell = grid.cellTexts[static_cast<std::size_t>(r) * grid.columns + c];
      cells += cell.empty() ? FillerCellXml() : cell;
    }
    body += Utf8XmlElement("a:tr")
                .Attr("h", pptx::PositiveEmuText(grid.rowHeights[static_cast<std::size_t>(r)]))
                .Wrap(cells);
  }
  return Utf8XmlElement("a:tbl").Wrap(body);
}

std::string PptxSlideMarkup::BuildTableXml(const nsPDFData::CLogicTable& table) {
  PptxTableGrid grid(static_cast<int>(table.rowBounds.size()) - 1,
                     static_cast<int>(table.colBounds.size()) - 1);
  for (int r = 0; r < grid.rows; ++r) {
    grid.rowHeights[static_cast<std::size_t>(r)] =
        table.rowBounds[static_cast<std::size_t>(r) + 1] -
        table.rowBounds[static_cast<std::size_t>(r)];
  }
  for (const auto& cell : table.cells) {
    if (cell) PlaceTableCell(grid, *cell, BuildCellTextXml(*cell));
  }
  return BuildTableGridXml(grid, table.colBounds);
}
