// Ruled tables: properties, column grid, rows of exact height, merged and bordered cells (the
// borders as table_borders.h states them).
// The table's own markup has no line breaks or indentation; only the cell contents do.
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "writers/docx/cell_top_margin.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/property_order.h"
#include "writers/docx/table_borders.h"
#include "writers/docx/table_markup.h"

using docx::CellPart;
using docx::Side;
using docx::TablePart;
using docx::Twips;

namespace {

// Room for a cell's own markup around its content (properties, borders, shading), so
// that the cell's buffer grows once.
constexpr std::size_t kCellFrameBytes = 768;

// The table's elements name their first attribute after two blanks, as its readers have always
// been given it.
Utf8XmlElement Spaced(const char* name) { return std::move(Utf8XmlElement(name).Blank()); }

// The cell's properties, each child written kind by kind in the order of their kinds.
void AppendCellProperties(std::string& out, float width, int span, bool horizontal, bool vertical,
                          bool first, const CLogicCell& cell,
                          const std::optional<docx::BorderLook>& tableBorder) {
  out += "<w:tcPr>";
  for (int kind = 0; kind <= static_cast<int>(CellPart::kShading); ++kind) {
    switch (static_cast<CellPart>(kind)) {
      case CellPart::kWidth:
        AppendXmlTag(out, "w:tcW")
            .Blank()
            .Attr("w:w", PointsToTwips(width))
            .Attr("w:type", "dxa")
            .Empty();
        break;
      case CellPart::kGridSpan:
        if (horizontal) AppendXmlTag(out, "w:gridSpan").Attr("w:val", span).Empty();
        break;
      case CellPart::kVerticalMerge:
        if (!vertical) break;
        if (first)
          AppendXmlTag(out, "w:vMerge").Attr("w:val", "restart").Empty();
        else
          AppendXmlTag(out, "w:vMerge").EmptySpaced();
        break;
      case CellPart::kBorders: docx::AppendCellBorders(out, cell.borders, tableBorder); break;
      case CellPart::kShading:
        if (static_cast<float>(cell.fillAlpha) != 0) {
          out += "<w:shd  w:val=\"clear\" w:color=\"auto\" w:fill=\"";
          AppendRgbFloatHex(out, static_cast<float>(cell.fillRed),
                            static_cast<float>(cell.fillGreen), static_cast<float>(cell.fillBlue));
          out += "\"/>";
        }
        break;
    }
  }
  out += "</w:tcPr>";
}

}  // namespace

bool CellFitsGrid(const CLogicCell& cell, int rows, int columns) {
  return cell.firstRow >= 1 && cell.firstRow <= cell.lastRow && cell.lastRow <= rows &&
         cell.firstCol >= 1 && cell.firstCol <= cell.lastCol && cell.lastCol <= columns;
}

std::string TableColorHex(double red, double green, double blue) {
  return RgbFloatToHex<char>(static_cast<float>(red), static_cast<float>(green),
                             static_cast<float>(blue));
}

// Word refuses a cell or text box whose content is empty or ends with a table.
void AppendClosedBlockContent(std::string& xml, const std::string& content) {
  static const std::string kEmptyParagraph = docx::EmptyParagraphXml();
  static const std::string_view kTableEnd = "</w:tbl>";
  xml += content;
  if (content.empty() ||
      (content.size() >= kTableEnd.size() &&
       content.compare(content.size() - kTableEnd.size(), kTableEnd.size(), kTableEnd) == 0)) {
    xml += kEmptyParagraph;
  }
}

DocxTableTextGrid::DocxTableTextGrid(const nsPDFData::CLogicTable& table)
    : rows(std::max(static_cast<int>(table.rowBounds.size()) - 1, 0)),
      columns(std::max(static_cast<int>(table.colBounds.size()) - 1, 0)),
      rowTexts(static_cast<std::size_t>(rows)),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      tableBorder(docx::MostCommonBorderLook(table)) {}

void BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid, const std::string& content,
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
      std::string& row = grid.rowTexts[r - 1];
      row = "<w:trPr>";
      AppendXmlTag(row, "w:trHeight")
          .Blank()
          .Attr("w:val", PointsToTwips(height))
          .Attr("w:hRule", "exact")
          .Empty();
      row += "</w:trPr>";
    }
    const bool first = r == r0;
    // The cell is assembled in its grid slot, its content copied once, into it.
    std::string& xml = grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c0 - 1)];
    xml.reserve(kCellFrameBytes + (first ? content.size() : 0));
    xml = "<w:tc>";
    AppendCellProperties(xml, width, span, horizontal, vertical, first, cell, grid.tableBorder);
    if (first) {
      AppendClosedBlockContent(xml, content);
    } else {
      xml += "<w:p><w:pPr /></w:p>";
    }
    xml += "</w:tc>";
  }
}

std::string DocxPageMarkup::BuildTableXml(const DocxTableTextGrid& grid, TextHolder holder,
                                          const std::vector<float>& columnBoundaries) const {
  std::string xml;
  AppendTableXml(xml, grid, holder, columnBoundaries);
  return xml;
}

void DocxPageMarkup::AppendTableXml(std::string& out, const DocxTableTextGrid& grid,
                                    TextHolder holder,
                                    const std::vector<float>& columnBoundaries) const {
  // A row is written only where a cell starts in its first column; a table needs one row.
  const auto written = [](const std::string& rowProperties) { return !rowProperties.empty(); };
  if (std::none_of(grid.rowTexts.begin(), grid.rowTexts.end(), written)) return;

  const float left = columnBoundaries.empty() ? 0.0f : columnBoundaries[0];
  docx::PropertyChildren<TablePart> properties;
  properties.Add(TablePart::kWidth,
                 Spaced("w:tblW").Attr("w:w", "0").Attr("w:type", "auto").Empty());
  properties.Add(TablePart::kAlignment, Utf8XmlElement("w:jc").Attr("w:val", "left").Empty());
  if (holder == TextHolder::kPageFlow) {
    properties.Add(TablePart::kIndent, Spaced("w:tblInd")
                                           .Attr("w:w", Twips(left - pageLeftOffset_))
                                           .Attr("w:type", "dxa")
                                           .Empty());
  }
  if (grid.tableBorder) {
    std::string borders;
    docx::AppendTableBorders(borders, *grid.tableBorder);
    properties.Add(TablePart::kBorders, std::move(borders));
  }
  properties.Add(TablePart::kLayout, Utf8XmlElement("w:tblLayout").Attr("w:type", "fixed").Empty());
  properties.Add(TablePart::kLook, Utf8XmlElement("w:tblLook").Attr("w:val", "01E0").Empty());
  // No cell margins on any side but the top, where the cells may share the room above their text.
  docx::PropertyChildren<Side> margins;
  for (const auto& [side, name] :
       {std::pair{Side::kLeft, "w:left"}, std::pair{Side::kTop, "w:top"},
        std::pair{Side::kRight, "w:right"}, std::pair{Side::kBottom, "w:bottom"}}) {
    const int width = side == Side::kTop ? grid.cellTopMargin : 0;
    margins.Add(side, Spaced(name).Attr("w:type", "dxa").Attr("w:w", docx::Dec(width)).Empty());
  }
  properties.Add(TablePart::kCellMargins, Utf8XmlElement("w:tblCellMar").Wrap(margins.Markup()));

  std::string gridColumns;
  for (std::size_t i = 0; i + 1 < columnBoundaries.size(); ++i) {
    gridColumns += Utf8XmlElement("w:gridCol")
                       .Attr("w:w", Twips(columnBoundaries[i + 1] - columnBoundaries[i]))
                       .Empty();
  }
  // The table is written from the outside in: each cell's markup is copied once, into it.
  std::string& xml = out;
  xml += "<w:tbl>";
  xml += Utf8XmlElement("w:tblPr").Wrap(properties.Markup());
  xml += Utf8XmlElement("w:tblGrid").Wrap(gridColumns);
  for (int u = 0; u < grid.rows; ++u) {
    if (!written(grid.rowTexts[u])) continue;
    xml += "<w:tr>";
    xml += grid.rowTexts[u];
    for (int c = 0; c < grid.columns; ++c)
      xml += grid.cellTexts[static_cast<std::size_t>(u) * grid.columns + c];
    xml += "</w:tr>";
  }
  xml += "</w:tbl>";
}

std::string DocxPageMarkup::BuildLogicTableXml(const nsPDFData::CLogicTable& table,
                                               TextHolder holder) {
  std::string xml;
  AppendLogicTableXml(xml, table, holder);
  return xml;
}

void DocxPageMarkup::AppendLogicTableXml(std::string& out, const nsPDFData::CLogicTable& table,
                                         TextHolder holder) {
  DocxTableTextGrid grid(table);
  grid.cellTopMargin = docx::SharedCellTopMargin(table);
  for (const auto& cell : table.cells) {
    if (cell == nullptr) continue;
    // A table nested in the cell is indented from the cell's left edge, not from the page's.
    const float pageLeft = pageLeftOffset_;
    if (cell->firstCol >= 1 && static_cast<std::size_t>(cell->firstCol) <= table.colBounds.size())
      pageLeftOffset_ = table.colBounds[static_cast<std::size_t>(cell->firstCol - 1)];
    const std::string content = BuildCellContentXml(
        *cell, grid.cellTopMargin > 0 ? CellOpening::kGivenByTable : CellOpening::kOwn);
    pageLeftOffset_ = pageLeft;
    BuildTableCellXml(*cell, grid, content, table.colBounds, table.rowBounds);
  }
  AppendTableXml(out, grid, holder, table.colBounds);
}

std::string DocxPageMarkup::BuildCellContentXml(const CLogicCell& cell, CellOpening opening) {
  const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell.content.get());
  if (content == nullptr) return docx::EmptyParagraphXml();
  std::string xml;
  auto from = content->children.begin();
  if (opening == CellOpening::kGivenByTable) {
    // The table's top margin stands for the spacers and the first paragraph's space before
    // (SharedCellTopMargin made sure that a paragraph of text follows the spacers).
    from = docx::LeadingSpacersOf(*content).rest;
    AppendTextParagraph(xml, *nsPDFData::AsLine(*from), ColumnStart::kSameColumn,
                        SpaceBefore::kNone);
    ++from;
  }
  AppendColumnChildrenXml(xml, from, content->children.end(), ColumnStart::kSameColumn,
                          TextHolder::kPageFlow);
  return xml;
}
