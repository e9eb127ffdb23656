// Ruled tables: properties, column grid, rows of exact height, merged and bordered cells.
// The table's own markup has no line breaks or indentation; only the cell contents do.
#include <utility>

#include "foundation/markup.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/property_order.h"
#include "writers/docx/table_markup.h"

using docx::CellPart;
using docx::Side;
using docx::TablePart;
using docx::Twips;

namespace {

// Line width in points to the eighths of a point of a border's size.
constexpr int kBorderSizePerPoint = 8;

// The table's elements name their first attribute after two blanks, as its readers have always
// been given it.
XmlElement Spaced(const char16_t* name) { return std::move(XmlElement(name).Blank()); }

WString BorderXml(const char16_t* side, int dash, float width, const RgbaColor& colour) {
  XmlElement border(side);
  border.Attr(u"w:space", u"0");
  if (colour.alpha != 0) {
    border.Attr(u"w:color", TableColorHex(colour.red, colour.green, colour.blue))
        .Attr(u"w:val", WordBorderStyleName(dash));
  } else {
    border.Attr(u"w:color", u"auto").Attr(u"w:val", u"nil");
  }
  return border.Attr(u"w:sz", static_cast<int>(width * kBorderSizePerPoint)).Empty();
}

// The cell's four borders; the border set keeps its sides as left, right, top, bottom.
WString CellBordersXml(const CellBorderSet& b) {
  struct SideOfSet {
    Side side;
    const char16_t* name;
    std::size_t index;
  };
  static const SideOfSet kSides[] = {{Side::kLeft, u"w:left", 0},
                                     {Side::kRight, u"w:right", 1},
                                     {Side::kTop, u"w:top", 2},
                                     {Side::kBottom, u"w:bottom", 3}};
  docx::PropertyChildren<Side> sides;
  for (const SideOfSet& s : kSides) {
    sides.Add(s.side, BorderXml(s.name, b.dashes[s.index], b.widths[s.index], b.colors[s.index]));
  }
  return XmlElement(u"w:tcBorders").Wrap(sides.Markup());
}

WString CellPropertiesXml(float width, int span, bool horizontal, bool vertical, bool first,
                          const CLogicCell& cell) {
  docx::PropertyChildren<CellPart> properties;
  properties.Add(CellPart::kWidth,
                 Spaced(u"w:tcW").Attr(u"w:w", Twips(width)).Attr(u"w:type", u"dxa").Empty());
  if (horizontal)
    properties.Add(CellPart::kGridSpan, XmlElement(u"w:gridSpan").Attr(u"w:val", span).Empty());
  if (vertical) {
    properties.Add(CellPart::kVerticalMerge,
                   first ? XmlElement(u"w:vMerge").Attr(u"w:val", u"restart").Empty()
                         : XmlElement(u"w:vMerge").EmptySpaced());
  }
  properties.Add(CellPart::kBorders, CellBordersXml(cell.borders));
  if (static_cast<float>(cell.fillAlpha) != 0) {
    properties.Add(CellPart::kShading,
                   Spaced(u"w:shd")
                       .Attr(u"w:val", u"clear")
                       .Attr(u"w:color", u"auto")
                       .Attr(u"w:fill", TableColorHex(cell.fillRed, cell.fillGreen, cell.fillBlue))
                       .Empty());
  }
  return XmlElement(u"w:tcPr").Wrap(properties.Markup());
}

bool CellFitsGrid(const CLogicCell& cell, int rows, int columns) {
  return cell.firstRow >= 1 && cell.firstRow <= cell.lastRow && cell.lastRow <= rows &&
         cell.firstCol >= 1 && cell.firstCol <= cell.lastCol && cell.lastCol <= columns;
}

// Word refuses a cell or text box whose content is empty or ends with a table.
WString ClosedContent(const WString& content) {
  static const WString kEmptyParagraph = docx::EmptyParagraphXml();
  if (content.empty()) return kEmptyParagraph;
  static const WString kTableEnd = u"</w:tbl>";
  if (content.size() >= kTableEnd.size() &&
      content.compare(content.size() - kTableEnd.size(), kTableEnd.size(), kTableEnd) == 0) {
    return content + kEmptyParagraph;
  }
  return content;
}

}  // namespace

WString WordBorderStyleName(int dash) {
  switch (dash) {
    case kDashDash: return u"dashSmallGap";
    case kDashDot: return u"dotted";
    case kDashDashDot: return u"dotDash";
    case kDashDashDotDot: return u"dotDotDash";
    default: return u"single";
  }
}

WString TableColorHex(double red, double green, double blue) {
  return RgbFloatToHex(static_cast<float>(red), static_cast<float>(green),
                       static_cast<float>(blue));
}

WString CloseBlockContent(const WString& content) { return ClosedContent(content); }

DocxTableTextGrid::DocxTableTextGrid(int rowCount, int columnCount)
    : rows(rowCount > 0 ? rowCount : 0),
      columns(columnCount > 0 ? columnCount : 0),
      rowTexts(static_cast<std::size_t>(rows)),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

void BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid, const WString& content,
                       const std::vector<float>& columnBoundaries,
                       const std::vector<float>& rowBoundaries) {
  // Cells outside the grid would index past the boundaries; they are left out.
  if (!CellFitsGrid(cell, grid.rows, grid.columns)) return;
  const int r0 = cell.firstRow, c0 = cell.firstCol, r1 = cell.lastRow, c1 = cell.lastCol;
  const int span = c1 - c0 + 1;
  const bool horizontal = c1 > c0;
  const bool vertical = r1 > r0;
  const float width = horizontal ? columnBoundaries[c1] - columnBoundaries[c0 - 1]
                                 : columnBoundaries[c0] - columnBoundaries[c0 - 1];
  for (int r = r0; r <= r1; ++r) {
    if (c0 == 1) {
      const float height = rowBoundaries[r] - rowBoundaries[r - 1];
      grid.rowTexts[r - 1] = XmlElement(u"w:trPr").Wrap(
          Spaced(u"w:trHeight").Attr(u"w:val", Twips(height)).Attr(u"w:hRule", u"exact").Empty());
    }
    const bool first = r == r0;
    const WString body = first ? ClosedContent(content)
                               : XmlElement(u"w:p").Wrap(XmlElement(u"w:pPr").EmptySpaced());
    grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c0 - 1)] =
        XmlElement(u"w:tc").Wrap(CellPropertiesXml(width, span, horizontal, vertical, first, cell) +
                                 body);
  }
}

WString DocxPageMarkup::BuildTableXml(const DocxTableTextGrid& grid, bool inTextBox,
                                      const std::vector<float>& columnBoundaries) const {
  WString rows;
  for (int u = 0; u < grid.rows; ++u) {
    const WString& rowProperties = grid.rowTexts[u];
    if (rowProperties.empty()) continue;  // no cell starts in the row's first column
    WString cells;
    for (int c = 0; c < grid.columns; ++c)
      cells += grid.cellTexts[static_cast<std::size_t>(u) * grid.columns + c];
    rows += XmlElement(u"w:tr").Wrap(rowProperties + cells);
  }

  if (rows.empty()) return WString();  // a table needs at least one row

  const float left = columnBoundaries.empty() ? 0.0f : columnBoundaries[0];
  docx::PropertyChildren<TablePart> properties;
  properties.Add(TablePart::kWidth,
                 Spaced(u"w:tblW").Attr(u"w:w", u"0").Attr(u"w:type", u"auto").Empty());
  properties.Add(TablePart::kAlignment, XmlElement(u"w:jc").Attr(u"w:val", u"left").Empty());
  if (!inTextBox) {
    properties.Add(TablePart::kIndent, Spaced(u"w:tblInd")
                                           .Attr(u"w:w", Twips(left - pageLeftOffset_))
                                           .Attr(u"w:type", u"dxa")
                                           .Empty());
  }
  properties.Add(TablePart::kLayout, XmlElement(u"w:tblLayout").Attr(u"w:type", u"fixed").Empty());
  properties.Add(TablePart::kLook, XmlElement(u"w:tblLook").Attr(u"w:val", u"01E0").Empty());
  // No cell margins on any side.
  docx::PropertyChildren<Side> margins;
  for (const auto& [side, name] :
       {std::pair{Side::kLeft, u"w:left"}, std::pair{Side::kTop, u"w:top"},
        std::pair{Side::kRight, u"w:right"}, std::pair{Side::kBottom, u"w:bottom"}}) {
    margins.Add(side, Spaced(name).Attr(u"w:type", u"dxa").Attr(u"w:w", u"0").Empty());
  }
  properties.Add(TablePart::kCellMargins, XmlElement(u"w:tblCellMar").Wrap(margins.Markup()));

  WString gridColumns;
  for (std::size_t i = 0; i + 1 < columnBoundaries.size(); ++i) {
    gridColumns += XmlElement(u"w:gridCol")
                       .Attr(u"w:w", Twips(columnBoundaries[i + 1] - columnBoundaries[i]))
                       .Empty();
  }
  return XmlElement(u"w:tbl").Wrap(XmlElement(u"w:tblPr").Wrap(properties.Markup()) +
                                   XmlElement(u"w:tblGrid").Wrap(gridColumns) + rows);
}

WString DocxPageMarkup::BuildLogicTableXml(const nsPDFData::CLogicTable& table, bool inTextBox) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  DocxTableTextGrid grid(rows, columns);
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    // A table nested in the cell is indented from the cell's left edge, not from the page's.
    const float pageLeft = pageLeftOffset_;
    if (cell->firstCol >= 1 && static_cast<std::size_t>(cell->firstCol) <= table.colBounds.size())
      pageLeftOffset_ = table.colBounds[static_cast<std::size_t>(cell->firstCol - 1)];
    const WString content = BuildCellContentXml(*cell);
    pageLeftOffset_ = pageLeft;
    BuildTableCellXml(*cell, grid, content, table.colBounds, table.rowBounds);
  }
  return BuildTableXml(grid, inTextBox, table.colBounds);
}
