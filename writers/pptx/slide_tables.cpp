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
constexpr char16_t kPlainTableStyle[] = u"{2D5ABB26-0587-4C30-8999-92F81FD0307C}";

WString ColorFillXml(double red, double green, double blue) {
  return XmlElement(u"a:solidFill")
      .Wrap(XmlElement(u"a:srgbClr")
                .Attr(u"val", RgbFloatToHex(static_cast<float>(red), static_cast<float>(green),
                                            static_cast<float>(blue)))
                .Empty());
}

WString CellBodyXml(const WString& paragraphs) {
  return XmlElement(u"a:txBody")
      .Wrap(XmlElement(u"a:bodyPr").Empty() + XmlElement(u"a:lstStyle").Empty() +
            (paragraphs.empty() ? XmlElement(u"a:p").Wrap(XmlElement(u"a:pPr").Empty())
                                : paragraphs));
}

XmlElement CellPropertiesElement() {
  return std::move(
      XmlElement(u"a:tcPr").Attr(u"marL", 0).Attr(u"marR", 0).Attr(u"marT", 0).Attr(u"marB", 0));
}

// A position no cell covers: an empty cell without lines or fill.
WString FillerCellXml() {
  return XmlElement(u"a:tc").Wrap(CellBodyXml(WString()) + CellPropertiesElement().Empty());
}

WString CellXml(const CLogicCell& cell, const WString& text, int row, int column) {
  XmlElement tc(u"a:tc");
  const int rowSpan = cell.lastRow - cell.firstRow + 1;
  const int colSpan = cell.lastCol - cell.firstCol + 1;
  if (rowSpan > 1) {
    if (row == cell.firstRow) {
      tc.Attr(u"rowSpan", rowSpan);
    } else {
      tc.Attr(u"vMerge", 1);
    }
  }
  if (colSpan > 1) {
    if (column == cell.firstCol) {
      tc.Attr(u"gridSpan", colSpan);
    } else {
      tc.Attr(u"hMerge", 1);
    }
  }
  const bool origin = row == cell.firstRow && column == cell.firstCol;
  static const char16_t* const kSides[4] = {u"a:lnL", u"a:lnR", u"a:lnT", u"a:lnB"};
  WString lines;
  for (int side = 0; side < 4; ++side) {
    lines += BuildCellBorderXml(kSides[side], cell.borders.widths[side], cell.borders.dashes[side],
                                cell.borders.colors[side]);
  }
  lines += BuildCellFillXml(cell.fillRed, cell.fillGreen, cell.fillBlue, cell.fillAlpha);
  const XmlElement properties = CellPropertiesElement();
  return tc.Wrap(CellBodyXml(origin ? text : WString()) +
                 (lines.empty() ? properties.Empty() : properties.Wrap(lines)));
}

}  // namespace

WString DrawingDashName(DashClass dash) {
  switch (dash) {
    case kDashDash: return u"sysDash";
    case kDashDot: return u"dot";
    case kDashDashDot: return u"sysDashDot";
    case kDashDashDotDot: return u"sysDashDotDot";
    default: return u"solid";
  }
}

WString BuildCellBorderXml(const char16_t* name, float width, DashClass dash,
                           const RgbaColor& color) {
  if (color.alpha == 0) return WString();
  return XmlElement(name)
      .Attr(u"w", pptx::LineWidthText(width))
      .Wrap(ColorFillXml(color.red, color.green, color.blue) +
            XmlElement(u"a:prstDash").Attr(u"val", DrawingDashName(dash)).Empty());
}

WString BuildCellFillXml(double red, double green, double blue, double alpha) {
  if (alpha == 0) return WString();
  if (red > kNearWhiteChannel && green > kNearWhiteChannel && blue > kNearWhiteChannel) {
    return WString();
  }
  return ColorFillXml(red, green, blue);
}

PptxTableGrid::PptxTableGrid(int rowCount, int columnCount)
    : rows(rowCount > 0 ? rowCount : 0),
      columns(columnCount > 0 ? columnCount : 0),
      rowHeights(static_cast<std::size_t>(rows), 0.0f),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

void PlaceTableCell(PptxTableGrid& grid, const CLogicCell& cell, const WString& text) {
  if (cell.firstRow < 1 || cell.firstCol < 1 || cell.lastRow > grid.rows ||
      cell.lastCol > grid.columns || cell.lastRow < cell.firstRow || cell.lastCol < cell.firstCol) {
    return;
  }
  for (int r = cell.firstRow; r <= cell.lastRow; ++r) {
    for (int c = cell.firstCol; c <= cell.lastCol; ++c) {
      WString& slot = grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c - 1)];
      if (slot.empty()) slot = CellXml(cell, text, r, c);  // the first cell in list order owns it
    }
  }
}

WString BuildTableGridXml(const PptxTableGrid& grid, const std::vector<float>& colBounds) {
  WString columns;
  for (std::size_t c = 1; c < colBounds.size(); ++c) {
    columns += XmlElement(u"a:gridCol")
                   .Attr(u"w", pptx::PositiveEmuText(colBounds[c] - colBounds[c - 1]))
                   .Empty();
  }
  WString body = XmlElement(u"a:tblPr")
                     .Attr(u"firstRow", 1)
                     .Attr(u"bandRow", 1)
                     .Wrap(XmlElement(u"a:tableStyleId").Wrap(kPlainTableStyle)) +
                 XmlElement(u"a:tblGrid").Wrap(columns);
  for (int r = 0; r < grid.rows; ++r) {
    WString cells;
    for (int c = 0; c < grid.columns; ++c) {
      const WString& cell = grid.cellTexts[static_cast<std::size_t>(r) * grid.columns + c];
      cells += cell.empty() ? FillerCellXml() : cell;
    }
    body += XmlElement(u"a:tr")
                .Attr(u"h", pptx::PositiveEmuText(grid.rowHeights[static_cast<std::size_t>(r)]))
                .Wrap(cells);
  }
  return XmlElement(u"a:tbl").Wrap(body);
}

WString PptxSlideMarkup::BuildTableXml(const nsPDFData::CLogicTable& table) {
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
