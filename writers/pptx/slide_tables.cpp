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
// The start of every cell's text body, and the paragraph of a position that holds no text.
constexpr std::string_view kCellBodyStart = "<a:txBody><a:bodyPr/><a:lstStyle/>";
constexpr std::string_view kCellBodyEnd = "</a:txBody>";
constexpr std::string_view kNoTextParagraph = "<a:p><a:pPr/></a:p>";
// Every cell's properties: no inner margins, so the text stands where the page had it.
constexpr std::string_view kCellPropertiesStart =
    "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"";
// A position no cell covers: an empty cell without lines or fill.
constexpr std::string_view kFillerCell =
    "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:pPr/></a:p></a:txBody>"
    "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"/></a:tc>";

void AppendColorFillXml(std::string& xml, double red, double green, double blue) {
  xml += "<a:solidFill><a:srgbClr val=\"";
  xml += RgbFloatToHex<char>(static_cast<float>(red), static_cast<float>(green),
                             static_cast<float>(blue));
  xml += "\"/></a:solidFill>";
}

// What follows a cell line's name up to its end tag: width, colour and dash. The cells of a
// table mostly share their lines, so the last one made is kept and used again while it fits.
class CellLineMarkup {
 public:
  // Adds `<name ...>...</name>` to `xml`.
  void Append(std::string& xml, const char* name, float width, DashClass dash,
              const RgbaColor& color) {
    if (!made_ || width != width_ || dash != dash_ || color.red != color_.red ||
        color.green != color_.green || color.blue != color_.blue) {
      made_ = true;
      width_ = width;
      dash_ = dash;
      color_ = color;
      body_ = " w=\"" + pptx::LineWidthText(width) + "\">";
      AppendColorFillXml(body_, color.red, color.green, color.blue);
      body_ += "<a:prstDash val=\"" + DrawingDashName(dash) + "\"/>";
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
  RgbaColor color_;
  std::string body_;
};

// The opening tag of the cell at grid position (row, column), with its merge marks.
void AppendCellStartXml(std::string& xml, const CLogicCell& cell, int row, int column) {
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
  tc.OpenTo(xml);
}

// The cell's properties: its four lines and its fill, each only where it has one.
void AppendCellPropertiesXml(std::string& xml, const CLogicCell& cell, CellLineMarkup& lines) {
  xml += kCellPropertiesStart;
  const std::size_t start = xml.size();
  xml += '>';
  static const char* const kSides[4] = {"a:lnL", "a:lnR", "a:lnT", "a:lnB"};
  for (int side = 0; side < 4; ++side) {
    if (cell.borders.colors[side].alpha == 0) continue;  // the side has no line
    lines.Append(xml, kSides[side], cell.borders.widths[side], cell.borders.dashes[side],
                 cell.borders.colors[side]);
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
  xml += "<a:tbl><a:tblPr firstRow=\"1\" bandRow=\"1\"><a:tableStyleId>";
  xml += kPlainTableStyle;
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
        xml += kFillerCell;
        continue;
      }
      AppendCellStartXml(xml, *cell, r + 1, c + 1);
      xml += kCellBodyStart;
      if (r + 1 == cell->firstRow && c + 1 == cell->firstCol) {
        AppendCellTextXml(xml, *cell);  // only the cell's first position holds its text
      } else {
        xml += kNoTextParagraph;
      }
      xml += kCellBodyEnd;
      AppendCellPropertiesXml(xml, *cell, lines);
      xml += "</a:tc>";
    }
    xml += "</a:tr>";
  }
  xml += "</a:tbl>";
}
