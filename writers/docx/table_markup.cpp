// Ruled tables: properties, column grid, rows of exact height, merged and bordered cells (the
// borders as table_borders.h states them).
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "model/table_bands.h"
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

// The cell's properties, each child written kind by kind in the order of their kinds.
void AppendCellProperties(std::string& out, float width, int span, bool horizontal, bool vertical,
                          bool first, const CLogicCell& cell,
                          const std::optional<docx::BorderLook>& tableBorder) {
  out += "<w:tcPr>";
  for (int kind = 0; kind <= static_cast<int>(CellPart::kShading); ++kind) {
    switch (static_cast<CellPart>(kind)) {
      case CellPart::kWidth:
        AppendXmlTag(out, "w:tcW").Attr("w:w", PointsToTwips(width)).Attr("w:type", "dxa").Empty();
        break;
      case CellPart::kGridSpan:
        if (horizontal) AppendXmlTag(out, "w:gridSpan").Attr("w:val", span).Empty();
        break;
      case CellPart::kVerticalMerge:
        if (!vertical) break;
        if (first)
          AppendXmlTag(out, "w:vMerge").Attr("w:val", "restart").Empty();
        else
          AppendXmlTag(out, "w:vMerge").Empty();
        break;
      case CellPart::kBorders: docx::AppendCellBorders(out, cell.borders, tableBorder); break;
      case CellPart::kShading:
        if (static_cast<float>(cell.fillAlpha) != 0) {
          out += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"";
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

namespace {

// Containers below this depth are not looked into: a cell holds paragraphs of lines.
constexpr int kMaxContentDepth = 8;

bool HoldsRightToLeftLine(const nsPDFData::CTextBase* node, int depth) {
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(node);
  if (line == nullptr || depth > kMaxContentDepth) return false;
  if (line->rightToLeft != 0) return true;
  return std::any_of(line->children.begin(), line->children.end(),
                     [depth](const nsPDFData::CTextBase* child) {
                       return HoldsRightToLeftLine(child, depth + 1);
                     });
}

bool HoldsRightToLeftParagraph(const nsPDFData::CLogicTable& table) {
  return std::any_of(table.cells.begin(), table.cells.end(), [](const auto& cell) {
    return cell != nullptr && HoldsRightToLeftLine(cell->content, 0);
  });
}

}  // namespace

DocxTableTextGrid::DocxTableTextGrid(const nsPDFData::CLogicTable& table)
    : rows(std::max(static_cast<int>(table.rowBounds.size()) - 1, 0)),
      columns(std::max(static_cast<int>(table.colBounds.size()) - 1, 0)),
      rowTexts(static_cast<std::size_t>(rows)),
      cellTexts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)),
      tableBorder(docx::MostCommonBorderLook(table)),
      leadingBorderWidth(table.LeadingBorderWidth()),
      holdsRightToLeft(HoldsRightToLeftParagraph(table)) {}

namespace {

// A row's properties: its exact height.
void AppendRowProperties(std::string& out, float height) {
  out += "<w:trPr>";
  AppendXmlTag(out, "w:trHeight")
      .Attr("w:val", PointsToTwips(height))
      .Attr("w:hRule", "exact")
      .Empty();
  out += "</w:trPr>";
}

// A cell's width in points: that of the grid columns it spans.
float CellWidth(const CLogicCell& cell, const std::vector<float>& columnBoundaries) {
  return columnBoundaries[cell.lastCol] - columnBoundaries[cell.firstCol - 1];
}

// What a cell holds in the rows below its first, where it goes on merged.
constexpr std::string_view kMergedCellContent = "<w:p><w:pPr/></w:p>";

}  // namespace

void BuildTableCellXml(const CLogicCell& cell, DocxTableTextGrid& grid, const std::string& content,
                       const std::vector<float>& columnBoundaries,
                       const std::vector<float>& rowBoundaries) {
  // Cells outside the grid would index past the boundaries; they are left out.
  if (!CellFitsGrid(cell, grid.rows, grid.columns)) return;
  const int r0 = cell.firstRow, c0 = cell.firstCol, r1 = cell.lastRow, c1 = cell.lastCol;
  const float width = CellWidth(cell, columnBoundaries);
  for (int r = r0; r <= r1; ++r) {
    if (c0 == 1) {
      std::string& row = grid.rowTexts[r - 1];
      row.clear();
      AppendRowProperties(row, rowBoundaries[r] - rowBoundaries[r - 1]);
    }
    const bool first = r == r0;
    // The cell is assembled in its grid slot, its content copied once, into it.
    std::string& xml = grid.cellTexts[static_cast<std::size_t>(r - 1) * grid.columns + (c0 - 1)];
    xml.reserve(kCellFrameBytes + (first ? content.size() : 0));
    xml = "<w:tc>";
    AppendCellProperties(xml, width, c1 - c0 + 1, c1 > c0, r1 > r0, first, cell, grid.tableBorder);
    if (first) {
      AppendClosedBlockContent(xml, content);
    } else {
      xml += kMergedCellContent;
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

void DocxPageMarkup::AppendTableHead(std::string& out, const DocxTableTextGrid& grid,
                                     TextHolder holder,
                                     const std::vector<float>& columnBoundaries) const {
  const float left =
      columnBoundaries.empty() ? 0.0f : columnBoundaries[0] + grid.leadingBorderWidth / 2;
  docx::PropertyChildren<TablePart> properties;
  if (grid.holdsRightToLeft) {
    properties.Add(TablePart::kVisualOrder,
                   Utf8XmlElement("w:bidiVisual").Attr("w:val", "0").Empty());
  }
  properties.Add(TablePart::kWidth,
                 Utf8XmlElement("w:tblW").Attr("w:w", "0").Attr("w:type", "auto").Empty());
  properties.Add(TablePart::kAlignment, Utf8XmlElement("w:jc").Attr("w:val", "left").Empty());
  if (holder == TextHolder::kPageFlow) {
    properties.Add(TablePart::kIndent, Utf8XmlElement("w:tblInd")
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
    margins.Add(side,
                Utf8XmlElement(name).Attr("w:type", "dxa").Attr("w:w", docx::Dec(width)).Empty());
  }
  properties.Add(TablePart::kCellMargins, Utf8XmlElement("w:tblCellMar").Wrap(margins.Markup()));

  std::string gridColumns;
  for (std::size_t i = 0; i + 1 < columnBoundaries.size(); ++i) {
    gridColumns += Utf8XmlElement("w:gridCol")
                       .Attr("w:w", Twips(columnBoundaries[i + 1] - columnBoundaries[i]))
                       .Empty();
  }
  out += "<w:tbl>";
  out += Utf8XmlElement("w:tblPr").Wrap(properties.Markup());
  out += Utf8XmlElement("w:tblGrid").Wrap(gridColumns);
}

void DocxPageMarkup::AppendTableXml(std::string& out, const DocxTableTextGrid& grid,
                                    TextHolder holder,
                                    const std::vector<float>& columnBoundaries) const {
  // A row is written only where a cell starts in its first column; a table needs one row.
  const auto written = [](const std::string& rowProperties) { return !rowProperties.empty(); };
  if (std::none_of(grid.rowTexts.begin(), grid.rowTexts.end(), written)) return;
  AppendTableHead(out, grid, holder, columnBoundaries);
  // The table is written from the outside in: each cell's markup is copied once, into it.
  std::string& xml = out;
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

// The cells' markup goes straight into `out`, row by row: each grid slot names the cell that
// covers it, whose content is written in the slot of its first row, where the cell starts.
void DocxPageMarkup::AppendLogicTableXml(std::string& out, const nsPDFData::CLogicTable& table,
                                         TextHolder holder) {
  // A table wider than Word takes goes in as bands of its columns, one below another, with a
  // paragraph between them that keeps readers from joining them into one table again.
  if (NeedsColumnBands(table)) {
    const auto bands = SplitIntoColumnBands(table);
    for (std::size_t i = 0; i < bands.size(); ++i) {
      if (i > 0) out += docx::EmptyParagraphXml();
      AppendLogicTableXml(out, *bands[i], holder);
    }
    return;
  }
  DocxTableTextGrid grid(table);
  grid.cellTopMargin = docx::SharedCellTopMargin(table);
  const auto slot = [&grid](int row, int column) {
    return static_cast<std::size_t>(row - 1) * grid.columns + (column - 1);
  };
  // Later cells take the slots of earlier ones they overlap, as they always have.
  std::vector<const CLogicCell*> cells(static_cast<std::size_t>(grid.rows) * grid.columns);
  std::vector<bool> rowWritten(static_cast<std::size_t>(grid.rows));
  for (const auto& cell : table.cells) {
    if (cell == nullptr || !CellFitsGrid(*cell, grid.rows, grid.columns)) continue;
    for (int r = cell->firstRow; r <= cell->lastRow; ++r) {
      cells[slot(r, cell->firstCol)] = cell.get();
      if (cell->firstCol == 1) rowWritten[r - 1] = true;
    }
  }
  if (std::find(rowWritten.begin(), rowWritten.end(), true) == rowWritten.end()) return;

  AppendTableHead(out, grid, holder, table.colBounds);
  const CellOpening opening =
      grid.cellTopMargin > 0 ? CellOpening::kGivenByTable : CellOpening::kOwn;
  for (int r = 1; r <= grid.rows; ++r) {
    if (!rowWritten[r - 1]) continue;
    out += "<w:tr>";
    AppendRowProperties(out, table.rowBounds[r] - table.rowBounds[r - 1]);
    for (int c = 1; c <= grid.columns; ++c) {
      const CLogicCell* cell = cells[slot(r, c)];
      if (cell == nullptr) continue;
      const bool first = r == cell->firstRow;
      out += "<w:tc>";
      AppendCellProperties(out, CellWidth(*cell, table.colBounds),
                           cell->lastCol - cell->firstCol + 1, cell->lastCol > cell->firstCol,
                           cell->lastRow > cell->firstRow, first, *cell, grid.tableBorder);
      if (first) {
        // A table nested in the cell is indented from the cell's left edge, not from the page's.
        const float pageLeft = pageLeftOffset_;
        pageLeftOffset_ = table.colBounds[static_cast<std::size_t>(c - 1)];
        AppendCellContentXml(out, *cell, opening);
        pageLeftOffset_ = pageLeft;
      } else {
        out += kMergedCellContent;
      }
      out += "</w:tc>";
    }
    out += "</w:tr>";
  }
  out += "</w:tbl>";
}

void DocxPageMarkup::AppendCellContentXml(std::string& out, const CLogicCell& cell,
                                          CellOpening opening) {
  static const std::string kEmptyParagraph = docx::EmptyParagraphXml();
  static const std::string_view kTableEnd = "</w:tbl>";
  const std::size_t start = out.size();
  if (const nsPDFData::CTextLine* content = nsPDFData::AsLine(cell.content.get())) {
    auto from = content->children.begin();
    if (opening == CellOpening::kGivenByTable) {
      // The table's top margin stands for the spacers and the first paragraph's space before
      // (SharedCellTopMargin made sure that a paragraph of text follows the spacers).
      from = docx::LeadingSpacersOf(*content).rest;
      AppendTextParagraph(out, *nsPDFData::AsLine(*from), ColumnStart::kSameColumn,
                          SpaceBefore::kNone);
      ++from;
    }
    AppendColumnChildrenXml(out, from, content->children.end(), ColumnStart::kSameColumn,
                            TextHolder::kPageFlow);
  }
  // Word refuses a cell whose content is empty or ends with a table.
  const std::string_view written = std::string_view(out).substr(start);
  if (written.empty() || written.ends_with(kTableEnd)) out += kEmptyParagraph;
}
