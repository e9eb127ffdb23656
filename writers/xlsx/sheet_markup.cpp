// Worksheet markup of the table-path workbook. Elements follow the order the worksheet schema
// asks for; nothing here keeps state.
#include "writers/xlsx/sheet_markup.h"

#include <algorithm>

#include "foundation/markup.h"
#include "foundation/text.h"

namespace {

constexpr char16_t kSchemaHost[] = u"http://schemas.openxmlformats.org";
// Column widths are stored in characters of the default font, about 5.5 points each.
constexpr float kPointsPerWidthUnit = 5.5f;

}  // namespace

WString OfficeSchemaUri(const char16_t* path) { return WString(kSchemaHost) + path; }

WString ColumnLetters(int index) {
  WString letters;
  int n = std::max(index, 0) + 1;
  while (n > 0) {
    const int digit = (n - 1) % 26;
    letters.insert(letters.begin(), static_cast<char16_t>(u'A' + digit));
    n = (n - 1) / 26;
  }
  return letters;
}

WString CellReference(int column, int row) {
  return ColumnLetters(column - 1) + IntToWString(10, row);
}

WString InsertIntoElement(const WString& element, const WString& content) {
  const std::size_t at = element.find(u"</");
  if (at == WString::npos) return element + content;
  WString out = element;
  out.insert(at, content);
  return out;
}

WString MakeSheetDimension(const WString& lastCell) {
  return XmlElement(u"dimension")
      .Attr(u"ref", lastCell.empty() ? u"A1" : u"A1:" + lastCell)
      .Empty();
}

WString MakeSheetViews(bool hasRows) {
  if (!hasRows) {
    return XmlElement(u"sheetViews")
        .Wrap(XmlElement(u"sheetView").Attr(u"workbookViewId", 0).Wrap(u""));
  }
  const WString selection =
      XmlElement(u"selection").Attr(u"activeCell", u"A1").Attr(u"sqref", u"A1").Empty();
  return XmlElement(u"sheetViews")
      .Wrap(XmlElement(u"sheetView")
                .Attr(u"tabSelected", 1)
                .Attr(u"workbookViewId", 0)
                .Wrap(selection));
}

WString MakeSheetFormatPr() {
  return XmlElement(u"sheetFormatPr").Attr(u"defaultRowHeight", u"13.5").Empty();
}

WString BuildSheetCols(const std::vector<float>& widths) {
  std::vector<float> chars;
  for (float width : widths) chars.push_back(width / kPointsPerWidthUnit);
  return BuildSheetColsInChars(chars);
}

WString BuildSheetColsInChars(const std::vector<float>& widths) {
  if (widths.empty()) return {};
  WString cols;
  for (std::size_t k = 0; k < widths.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    cols += XmlElement(u"col")
                .Attr(u"min", number)
                .Attr(u"max", number)
                .Attr(u"width", FloatToWString(widths[k]))
                .Attr(u"customWidth", 1)
                .Empty();
  }
  return XmlElement(u"cols").Wrap(cols);
}

WString MakeSheetData(const WString& rows) { return XmlElement(u"sheetData").Wrap(rows); }

WString MakeMergeCells(const WString& mergeCells, int count) {
  return XmlElement(u"mergeCells").Attr(u"count", count).Wrap(mergeCells);
}

WString MakePhoneticPr() {
  return XmlElement(u"phoneticPr").Attr(u"fontId", 1).Attr(u"type", u"noConversion").Empty();
}

WString BuildSheetHyperlinks(const std::vector<SheetHyperlink>& links) {
  if (links.empty()) return {};
  WString items;
  for (std::size_t i = 0; i < links.size(); ++i) {
    items += XmlElement(u"hyperlink")
                 .Attr(u"ref", links[i].cellRef)
                 .Attr(u"r:id", u"rId" + IntToWString(10, static_cast<int>(i) + 1))
                 .Empty();
  }
  return XmlElement(u"hyperlinks").Wrap(items);
}

WString MakePageSetup(int linkCount) {
  const WString margins = XmlElement(u"pageMargins")
                              .Attr(u"left", u"0.7")
                              .Attr(u"right", u"0.7")
                              .Attr(u"top", u"0.75")
                              .Attr(u"bottom", u"0.75")
                              .Attr(u"header", u"0.3")
                              .Attr(u"footer", u"0.3")
                              .Empty();
  return margins + XmlElement(u"pageSetup")
                       .Attr(u"paperSize", 9)
                       .Attr(u"orientation", u"portrait")
                       .Attr(u"horizontalDpi", 200)
                       .Attr(u"verticalDpi", 200)
                       .Attr(u"r:id", u"rId" + IntToWString(10, linkCount + 1))
                       .Empty();
}

WString SafeLinkTarget(const WString& target) {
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
  return EscapeXmlAttribute(encoded);
}

WString MakeSheetRels(const std::vector<SheetHyperlink>& links) {
  WString items;
  for (std::size_t i = 0; i < links.size(); ++i) {
    items += XmlElement(u"Relationship")
                 .Attr(u"Target", SafeLinkTarget(links[i].target))
                 .Attr(u"Type", OfficeSchemaUri(u"/officeDocument/2006/relationships/hyperlink"))
                 .Attr(u"Id", u"rId" + IntToWString(10, static_cast<int>(i) + 1))
                 .Attr(u"TargetMode", u"External")
                 .Empty();
  }
  items +=
      XmlElement(u"Relationship")
          .Attr(u"Id", u"rId" + IntToWString(10, static_cast<int>(links.size()) + 1))
          .Attr(u"Type", OfficeSchemaUri(u"/officeDocument/2006/relationships/printerSettings"))
          .Attr(u"Target", u"../printerSettings/printerSettings1.bin")
          .Empty();
  return XmlElement(u"Relationships")
      .Attr(u"xmlns", OfficeSchemaUri(u"/package/2006/relationships"))
      .Wrap(items);
}

WString MakeSheetRow(int columns, int row, float height) {
  return XmlElement(u"row")
      .Attr(u"r", row)
      .Attr(u"spans", u"1:" + IntToWString(10, std::max(columns, 1)))
      .Attr(u"ht", FloatToWString(height))
      .Attr(u"customHeight", 1)
      .Wrap(u"");
}

WString MakeSheetCell(int sharedString, int row, int column, int format, bool isNumber,
                      const WString& numberText) {
  XmlElement cell(u"c");
  cell.Attr(u"r", CellReference(column, row)).Attr(u"s", format);
  if (sharedString < 0) return cell.Empty();
  if (isNumber) return cell.Wrap(XmlElement(u"v").Wrap(numberText));
  return cell.Attr(u"t", u"s").Wrap(XmlElement(u"v").Wrap(IntToWString(10, sharedString)));
}

WString MakeMergeCell(const WString& first, const WString& last) {
  return XmlElement(u"mergeCell").Attr(u"ref", first + u":" + last).Empty();
}

void MergeColumnWidths(std::vector<float>& widths, const std::vector<float>& bounds) {
  if (bounds.size() < 2) return;
  const std::size_t columns = bounds.size() - 1;
  if (widths.size() < columns) widths.resize(columns, 0.0f);
  for (std::size_t j = 0; j < columns; ++j) {
    widths[j] = std::max(widths[j], bounds[j + 1] - bounds[j]);
  }
}
