// Worksheet markup of the table-path workbook. Elements follow the order the worksheet schema
// asks for; nothing here keeps state.
#include "writers/xlsx/sheet_markup.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"

namespace {

// Readers compare these URIs as plain identifiers, so host and path must match the standard's
// spelling exactly.
constexpr char kSchemaHost[] = "http://schemas.openxmlformats.org";
// Column widths are stored in characters of the default font, about 5.5 points each.
constexpr float kPointsPerWidthUnit = 5.5f;

}  // namespace

std::string OfficeSchemaUri(const char* path) { return std::string(kSchemaHost) + path; }

// Column letters have no zero digit, so the index is shifted to start at 1 and each step takes n -
// 1 before dividing. Index 27 gives n = 28: 27 % 26 is 1, "B", then n = 1 gives "A", put in front
// for "AB". A negative index counts as column A.
std::string ColumnLetters(int index) {
  std::string letters;
  int n = std::max(index, 0) + 1;
  while (n > 0) {
    const int digit = (n - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + digit));
    n = (n - 1) / 26;
  }
  return letters;
}

std::string CellReference(int column, int row) {
  return ColumnLetters(column - 1) + IntToUtf8(10, row);
}

// Meant for an element with a separate end tag and no children yet, such as the one MakeSheetRow
// returns. With children present, the first "</" would belong to a child, and without an end tag
// the content lands after the element instead of inside it.
std::string InsertIntoElement(const std::string& element, const std::string& content) {
  const std::size_t at = element.find("</");
  if (at == std::string::npos) return element + content;
  std::string out = element;
  out.insert(at, content);
  return out;
}

std::string MakeSheetDimension(const std::string& lastCell) {
  return Utf8XmlElement("dimension")
      .Attr("ref", lastCell.empty() ? "A1" : "A1:" + lastCell)
      .Empty();
}

std::string MakeSheetViews(SheetRows rows) {
  if (rows == SheetRows::kNone) {
    return Utf8XmlElement("sheetViews")
        .Wrap(Utf8XmlElement("sheetView").Attr("workbookViewId", 0).Wrap(""));
  }
  const std::string selection =
      Utf8XmlElement("selection").Attr("activeCell", "A1").Attr("sqref", "A1").Empty();
  return Utf8XmlElement("sheetViews")
      .Wrap(Utf8XmlElement("sheetView")
                .Attr("tabSelected", 1)
                .Attr("workbookViewId", 0)
                .Wrap(selection));
}

// The default applies to rows the sheet data does not list; those made by MakeSheetRow carry a
// height of their own.
std::string MakeSheetFormatPr() {
  return Utf8XmlElement("sheetFormatPr").Attr("defaultRowHeight", "13.5").Empty();
}

std::string BuildSheetCols(const std::vector<float>& widths) {
  std::vector<float> chars;
  // A width of 55 points becomes 10 characters.
  for (float width : widths) chars.push_back(width / kPointsPerWidthUnit);
  return BuildSheetColsInChars(chars);
}

std::string BuildSheetColsInChars(const std::vector<float>& widths) {
  // The schema wants at least one col inside cols, so without widths the whole element is left
  // out.
  if (widths.empty()) return {};
  std::string cols;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    // Each col element covers a single column, hence equal min and max, counted from 1.
    const int number = static_cast<int>(k) + 1;
    cols += Utf8XmlElement("col")
                .Attr("min", number)
                .Attr("max", number)
                .Attr("width", FloatToUtf8(widths[k]))
                .Attr("customWidth", 1)
                .Empty();
  }
  return Utf8XmlElement("cols").Wrap(cols);
}

std::string MakeSheetData(const std::string& rows) {
  return Utf8XmlElement("sheetData").Wrap(rows);
}

// The count is written as given and must equal the number of mergeCell elements in the text.
std::string MakeMergeCells(const std::string& mergeCells, int count) {
  return Utf8XmlElement("mergeCells").Attr("count", count).Wrap(mergeCells);
}

std::string MakePhoneticPr() {
  return Utf8XmlElement("phoneticPr").Attr("fontId", 1).Attr("type", "noConversion").Empty();
}

std::string BuildSheetHyperlinks(const std::vector<SheetHyperlink>& links) {
  if (links.empty()) return {};
  std::string items;
  for (std::size_t i = 0; i < links.size(); ++i) {
    items += Utf8XmlElement("hyperlink")
                 .Attr("ref", links[i].cellRef)
                 .Attr("r:id", "rId" + IntToUtf8(10, static_cast<int>(i) + 1))
                 .Empty();
  }
  return Utf8XmlElement("hyperlinks").Wrap(items);
}

// The count must be the size of the list given to MakeSheetRels, since the printer settings take
// the next free id there: with three links they are rId4, and without links rId1.
std::string MakePageSetup(int linkCount) {
  const std::string margins = Utf8XmlElement("pageMargins")
                                  .Attr("left", "0.7")
                                  .Attr("right", "0.7")
                                  .Attr("top", "0.75")
                                  .Attr("bottom", "0.75")
                                  .Attr("header", "0.3")
                                  .Attr("footer", "0.3")
                                  .Empty();
  return margins + Utf8XmlElement("pageSetup")
                       .Attr("paperSize", 9)
                       .Attr("orientation", "portrait")
                       .Attr("horizontalDpi", 200)
                       .Attr("verticalDpi", 200)
                       .Attr("r:id", "rId" + IntToUtf8(10, linkCount + 1))
                       .Empty();
}

// XML 1.0 cannot hold most control characters, not even as references, so they are turned into
// percent codes before the escaping: a line feed becomes %0A. Every other character, "%" included,
// passes this step unchanged, so a target that is already percent-encoded is not encoded twice.
std::string SafeLinkTarget(const WString& target) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  WString encoded;
  for (char16_t c : target) {
    if (c < 0x20 || c == 0x7F) {
      encoded += u'%';
      encoded += kHex[(c >> 4) & 0xF];
      encoded += kHex[c & 0xF];
    } else {
      encoded += c;
    }
  }
  return EscapeXmlAttributeToUtf8(encoded);
}

std::string MakeSheetRels(const std::vector<SheetHyperlink>& links) {
  std::string items;
  for (std::size_t i = 0; i < links.size(); ++i) {
    items += Utf8XmlElement("Relationship")
                 .Attr("Target", SafeLinkTarget(links[i].target))
                 .Attr("Type", OfficeSchemaUri("/officeDocument/2006/relationships/hyperlink"))
                 .Attr("Id", "rId" + IntToUtf8(10, static_cast<int>(i) + 1))
                 .Attr("TargetMode", "External")
                 .Empty();
  }
  items += Utf8XmlElement("Relationship")
               .Attr("Id", "rId" + IntToUtf8(10, static_cast<int>(links.size()) + 1))
               .Attr("Type", OfficeSchemaUri("/officeDocument/2006/relationships/printerSettings"))
               .Attr("Target", "../printerSettings/printerSettings1.bin")
               .Empty();
  return Utf8XmlElement("Relationships")
      .Attr("xmlns", OfficeSchemaUri("/package/2006/relationships"))
      .Wrap(items);
}

// Wrap with empty text, rather than Empty, gives the row the end tag that callers look for when
// they put the cells in. A row of no columns still spans "1:1", and customHeight marks the height
// as set explicitly.
std::string MakeSheetRow(int columns, int row, float height) {
  return Utf8XmlElement("row")
      .Attr("r", row)
      .Attr("spans", "1:" + IntToUtf8(10, std::max(columns, 1)))
      .Attr("ht", FloatToUtf8(height))
      .Attr("customHeight", 1)
      .Wrap("");
}

// The index is tested first, so a negative one gives a styled cell without a value whatever the
// other arguments say. Item 4 in row 2, column 3 becomes cell C2 with type "s" and value 4.
std::string MakeSheetCell(int sharedString, int row, int column, int format, SheetCellValue value,
                          const std::string& numberText) {
  Utf8XmlElement cell("c");
  cell.Attr("r", CellReference(column, row)).Attr("s", format);
  if (sharedString < 0) return cell.Empty();
  // Without a type attribute a cell's value is read as a number, so the shared string index is not
  // used here.
  if (value == SheetCellValue::kNumber) return cell.Wrap(Utf8XmlElement("v").Wrap(numberText));
  return cell.Attr("t", "s").Wrap(Utf8XmlElement("v").Wrap(IntToUtf8(10, sharedString)));
}

std::string MakeMergeCell(const std::string& first, const std::string& last) {
  return Utf8XmlElement("mergeCell").Attr("ref", first + ":" + last).Empty();
}

// Neighbouring bounds enclose one column, so fewer than two change nothing. Widths only grow,
// which lets tables be merged one after another: widths 50 and 80 with bounds 0, 60, 100, 130
// become 60, 80 and 30.
void MergeColumnWidths(std::vector<float>& widths, const std::vector<float>& bounds) {
  if (bounds.size() < 2) return;
  const std::size_t columns = bounds.size() - 1;
  if (widths.size() < columns) widths.resize(columns, 0.0f);
  for (std::size_t j = 0; j < columns; ++j) {
    widths[j] = std::max(widths[j], bounds[j + 1] - bounds[j]);
  }
}
