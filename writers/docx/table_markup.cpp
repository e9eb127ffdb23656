// Ruled tables: properties, column grid, rows of exact height, merged and bordered cells.
// The table's own markup has no line breaks or indentation; only the cell contents do.
#include <initializer_list>
#include <utility>

#include "foundation/markup.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/docx_writer.h"
#include "writers/docx/table_markup.h"

using docx::Dec;
using docx::Twips;

namespace {

using Attribute = std::pair<const char16_t*, WString>;

// A self-closing element: "<name " + name="value" pairs with nothing between them + "/>".
// Attribute names that start with a blank leave that blank in place.
WString E(const char16_t* name, std::initializer_list<Attribute> attributes = {}) {
  WString text;
  for (const Attribute& a : attributes) text += MakeAttribute(a.first, a.second);
  const WString tag = MakeSelfClosingTag(name);
  return text.empty() ? tag : InsertBeforeMarker(tag, text, u"/");
}

// An element with children.
WString P(const char16_t* name, const WString& children) {
  return InsertBeforeMarker(MakeElementPair(name), children, u"</");
}

WString BorderXml(const char16_t* side, int dash, float width, const RgbaColor& colour) {
  const WString size = Dec(static_cast<int>(width * 8));
  if (colour.alpha != 0) {
    return E(side, {{u"w:space", u"0"},
                    {u" w:color", TableColorHex(colour.red, colour.green, colour.blue)},
                    {u" w:val", WordBorderStyleName(dash)},
                    {u" w:sz", size}});
  }
  return E(side, {{u"w:space", u"0"}, {u" w:color", u"auto"}, {u" w:val", u"nil"}, {u" w:sz", size}});
}

WString CellPropertiesXml(float width, int span, bool horizontal, bool vertical, bool first,
                          const CLogicCell& cell) {
  WString xml = E(u"w:tcW", {{u" w:w", Twips(width)}, {u" w:type", u"dxa"}});
  if (horizontal) xml += E(u"w:gridSpan", {{u"w:val", Dec(span)}});
  if (vertical) xml += first ? E(u"w:vMerge", {{u"w:val", u"restart"}}) : E(u"w:vMerge");
  const CellBorderSet& b = cell.borders;
  // Word wants the sides as left, top, right, bottom; the border set keeps left, right, top, bottom.
  xml += P(u"w:tcBorders",
           BorderXml(u"w:left", b.dashes[0], b.widths[0], b.colors[0]) +
               BorderXml(u"w:top", b.dashes[2], b.widths[2], b.colors[2]) +
               BorderXml(u"w:right", b.dashes[1], b.widths[1], b.colors[1]) +
               BorderXml(u"w:bottom", b.dashes[3], b.widths[3], b.colors[3]));
  if (static_cast<float>(cell.fillAlpha) != 0) {
    xml += E(u"w:shd", {{u" w:val", u"clear"},
                        {u" w:color", u"auto"},
                        {u" w:fill", TableColorHex(cell.fillRed, cell.fillGreen, cell.fillBlue)}});
  }
  return P(u"w:tcPr", xml);
}

bool CellFitsGrid(const CLogicCell& cell, int rows, int columns) {
  return cell.firstRow >= 1 && cell.firstRow <= cell.lastRow && cell.lastRow <= rows &&
         cell.firstCol >= 1 && cell.firstCol <= cell.lastCol && cell.lastCol <= columns;
}

// Word refuses a cell or text box whose content is empty or ends with a table.
WString ClosedContent(const WString& content) {
  static const WString kEmptyParagraph = u"<w:p><w:pPr/></w:p>";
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
    case 1: return u"dashSmallGap";
    case 2: return u"dotted";
    case 3: return u"dotDash";
    case 4: return u"dotDotDash";
    default: return u"single";
  }
}

WString TableColorHex(double red, double green, double blue) {
  return RgbFloatToHex(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
}

WString CloseBlockContent(const WString& content) { return ClosedContent(content); }

DocxTableTextGrid::DocxTableTextGrid(int rowCount, int columnCount)
    : rows(rowCount > 0 ? rowCount : 0),
      columns(columnCount > 0 ? columnCount : 0),
      rowTexts(static_cast<std::size_t>(rows)),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

void CDocxWriter::BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid,
                                    const WString& content,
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
      grid.rowTexts[r - 1] =
          P(u"w:tr", P(u"w:trPr", E(u"w:trHeight", {{u" w:val", Twips(height)},
                                                    {u" w:hRule", u"exact"}})));
    }
    const bool first = r == r0;
    const WString body = first ? ClosedContent(content) : P(u"w:p", E(u"w:pPr"));
    grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c0 - 1)] =
        P(u"w:tc", CellPropertiesXml(width, span, horizontal, vertical, first, cell) + body);
  }
}

WString CDocxWriter::BuildTableXml(const DocxTableTextGrid& grid, bool inTextBox,
                                   const std::vector<float>& columnBoundaries) {
  WString rows;
  static const WString kRowEnd = u"</w:tr>";
  for (int u = 0; u < grid.rows; ++u) {
    const WString& row = grid.rowTexts[u];
    const std::size_t at = row.find(kRowEnd);
    if (at == WString::npos) continue;  // no cell starts in the row's first column
    WString cells;
    for (int c = 0; c < grid.columns; ++c) cells += grid.cellTexts[static_cast<std::size_t>(u) * grid.columns + c];
    rows += row.substr(0, at) + cells + row.substr(at);
  }

  if (rows.empty()) return WString();  // a table needs at least one row

  const float left = columnBoundaries.empty() ? 0.0f : columnBoundaries[0];
  WString properties = E(u"w:tblW", {{u" w:w", u"0"}, {u" w:type", u"auto"}});
  properties += E(u"w:jc", {{u"w:val", u"left"}});
  if (!inTextBox) {
    properties += E(u"w:tblInd", {{u" w:w", Twips(left - DocxPageLeftOffset)}, {u" w:type", u"dxa"}});
  }
  properties += E(u"w:tblLayout", {{u"w:type", u"fixed"}});
  properties += E(u"w:tblLook", {{u"w:val", u"01E0"}});
  WString margins;
  for (const char16_t* side : {u"w:left", u"w:top", u"w:right", u"w:bottom"}) {
    margins += E(side, {{u" w:type", u"dxa"}, {u" w:w", u"0"}});
  }
  properties += P(u"w:tblCellMar", margins);

  WString gridColumns;
  for (std::size_t i = 0; i + 1 < columnBoundaries.size(); ++i) {
    gridColumns += E(u"w:gridCol", {{u"w:w", Twips(columnBoundaries[i + 1] - columnBoundaries[i])}});
  }
  return P(u"w:tbl", P(u"w:tblPr", properties) + P(u"w:tblGrid", gridColumns) + rows);
}

WString CDocxWriter::BuildLogicTableXml(const nsPDFData::CLogicTable& table, bool inTextBox,
                                        DocxRelationshipList& relationships) {
  const int rows = static_cast<int>(table.rowBounds.size()) - 1;
  const int columns = static_cast<int>(table.colBounds.size()) - 1;
  DocxTableTextGrid grid(rows, columns);
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    const WString content = BuildCellContentXml(*cell, relationships);
    BuildTableCellXml(*cell, grid, content, table.colBounds, table.rowBounds);
  }
  return BuildTableXml(grid, inTextBox, table.colBounds);
}
