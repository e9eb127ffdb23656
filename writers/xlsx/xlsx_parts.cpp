// Package parts of the workbook, each built whole in memory and written as UTF-8, except the
// shared strings, which are streamed into their part as cells are made.
// The folders they go into are made here, so the templates need hold only their own files.
#include "writers/xlsx/xlsx_parts.h"

#include <algorithm>

#include "foundation/files.h"
#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/xlsx/sheet_markup.h"

namespace {

constexpr char kSheetContentType[] =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

std::string Number(int value) { return IntToUtf8(10, value); }

// The kind and the key go together: "Default" with "Extension" types every part of one file
// ending, "Override" with "PartName" types a single part and wins over the default for its ending.
std::string ContentType(const char* kind, const char* key, const std::string& value,
                        const std::string& type) {
  return Utf8XmlElement(kind).Attr(key, value).Attr("ContentType", type).Empty();
}

// Both the workbook and the application properties take their names from here, so the two lists
// agree. The second sheet is "Sheet2" in one-sheet mode, "Page2" otherwise.
std::string SheetName(bool oneSheet, int sheet) {
  return (oneSheet ? "Sheet" : "Page") + Number(sheet);
}

}  // namespace

// The path of the shared strings is built from the member folder_, as the parameter has been moved
// from by then. This relies on folder_ being declared before sharedStrings_ in the class, since
// members are initialised in declaration order.
CXlsxPartWriter::CXlsxPartWriter(WString folder, int pageCount, bool oneSheet)
    : folder_(std::move(folder)),
      sharedStrings_(folder_ + u"/xl/sharedStrings.xml"),
      pageCount_(pageCount),
      oneSheet_(oneSheet) {}

// Content types, application properties, workbook and relationships all loop up to this value, so
// it must be final before WritePackageParts runs. A change between those parts would make them
// list different sheets.
int CXlsxPartWriter::SheetCount() const {
  return oneSheet_ ? oneSheetCount_ : std::max(pageCount_, 1);
}

// A count of 0 or less becomes 1. With one sheet per page the value is stored but not used.
void CXlsxPartWriter::SetOneSheetCount(int count) { oneSheetCount_ = std::max(count, 1); }

// Cells refer to an item by its zero-based position, so the order of these calls is the numbering:
// the caller counts along, and the first item added is index 0. All items have to be in before
// WritePackageParts, which closes the stream.
void CXlsxPartWriter::AddSharedString(const std::string& innerMarkup) {
  sharedStrings_.Add(innerMarkup);
}

// Puts the XML declaration in front, so the markup passed in must not have one of its own.
bool CXlsxPartWriter::WritePart(const std::string& path, const std::string& markup) const {
  return WriteWholePart(path, XmlDeclaration<char>() + markup);
}

bool CXlsxPartWriter::WriteWholePart(const std::string& path, std::string_view markup) const {
  // The part's path begins with a slash, so it is joined to the folder without a separator.
  const WString file = folder_ + Utf8ToWide(path);
  const std::size_t slash = file.rfind(u'/');
  // A part in the package root has its last slash exactly at folder_.size(), and no folder is made
  // for it: "/[Content_Types].xml" is such a part. For "/xl/worksheets/sheet1.xml" the slash lies
  // further on, and the folder up to "/xl/worksheets" is made first.
  if (slash != WString::npos && slash > folder_.size()) MakeFolder(file.substr(0, slash));
  return WriteUtf8File(file, markup);
}

namespace {

// The worksheet element around no content: its start and its end, which a sheet's part puts
// around the sheet's content.
std::string EmptyWorksheet() {
  // The r prefix is declared here because sheet content may refer to relationships by r:id. Wrap
  // with an empty string is used to get a separate end tag, as the callers split the element at
  // its "</".
  return Utf8XmlElement("worksheet")
      .Attr("xmlns", OfficeSchemaUri("/spreadsheetml/2006/main"))
      .Attr("xmlns:r", OfficeSchemaUri("/officeDocument/2006/relationships"))
      .Wrap("");
}

}  // namespace

// Two empty elements, worksheet and sheetData, are each cut at their end tag and the content is
// laid between the halves. The callback gets the part as built so far and must only append to it.
std::string CXlsxPartWriter::SheetPart(const std::string& head, std::size_t rowBytes,
                                       const std::function<void(std::string&)>& appendRows,
                                       const std::string& tail) {
  const std::string worksheet = EmptyWorksheet();
  // The element has no content, so the first "</" is its own end tag; the slashes in the namespace
  // addresses do not follow a "<".
  const std::size_t worksheetClose = worksheet.find("</");
  const std::string data = MakeSheetData(std::string());
  const std::size_t dataClose = data.find("</");
  const std::string declaration = XmlDeclaration<char>();
  std::string part;
  // Reserving the sum of all pieces lets a large sheet grow without being copied again. A rowBytes
  // that is too small costs a reallocation but does not change the result.
  part.reserve(declaration.size() + worksheet.size() + head.size() + data.size() + rowBytes +
               tail.size());
  part += declaration;
  part.append(worksheet, 0, worksheetClose);
  part += head;
  part.append(data, 0, dataClose);
  appendRows(part);
  // With no length given, append takes everything from the position to the end, here the sheetData
  // end tag.
  part.append(data, dataClose);
  part += tail;
  part.append(worksheet, worksheetClose);
  return part;
}

// The content goes in as it stands, so it has to bring its own sheetData element.
bool CXlsxPartWriter::WriteSheet(int sheet, const std::string& content) const {
  const std::string worksheet = EmptyWorksheet();
  const std::size_t close = worksheet.find("</");
  return WritePart("/xl/worksheets/sheet" + Number(sheet) + ".xml",
                   worksheet.substr(0, close) + content + worksheet.substr(close));
}

// Meant for the result of SheetPart, which starts with the declaration already; going through
// WritePart would add a second one, and the XML would be malformed.
bool CXlsxPartWriter::WriteSheetPart(int sheet, std::string_view markup) const {
  return WriteWholePart("/xl/worksheets/sheet" + Number(sheet) + ".xml", markup);
}

// The package format finds a part's relationships by name: a _rels folder beside the part, and the
// part's file name with ".rels" added. The number must therefore be the sheet's own.
bool CXlsxPartWriter::WriteSheetRels(int sheet, const std::string& relationships) const {
  return WritePart("/xl/worksheets/_rels/sheet" + Number(sheet) + ".xml.rels", relationships);
}

bool CXlsxPartWriter::WritePackageParts(const std::string& styleContent, int itemCount,
                                        int references) {
  // Each call stands to the left of "&& all", so it runs even after an earlier part has failed.
  // Written the other way round, the first failure would skip the rest, closing the shared strings
  // included.
  bool all = WriteContentTypes();
  all = WriteAppProperties() && all;
  all = WriteWorkbookRels() && all;
  all = WriteWorkbook() && all;
  all = WriteSharedStrings(itemCount, references) && all;
  all = WriteStyles(styleContent) && all;
  return all;
}

bool CXlsxPartWriter::WriteContentTypes() const {
  std::string items =
      ContentType("Default", "Extension", "bin",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings") +
      ContentType("Override", "PartName", "/xl/theme/theme1.xml",
                  "application/vnd.openxmlformats-officedocument.theme+xml") +
      ContentType("Override", "PartName", "/xl/styles.xml",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml") +
      ContentType("Default", "Extension", "rels",
                  "application/vnd.openxmlformats-package.relationships+xml") +
      ContentType("Default", "Extension", "xml", "application/xml") +
      ContentType("Override", "PartName", "/xl/workbook.xml",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml") +
      ContentType("Override", "PartName", "/docProps/app.xml",
                  "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  // Only the sheets the workbook holds: a content type for a part that is not there would name
  // a missing part.
  for (int n = 1; n <= SheetCount(); ++n) {
    // This name has to match the path WriteSheet and WriteSheetPart store the sheet under.
    items += ContentType("Override", "PartName", "/xl/worksheets/sheet" + Number(n) + ".xml",
                         kSheetContentType);
  }
  items +=
      ContentType("Override", "PartName", "/xl/sharedStrings.xml",
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
  items += ContentType("Override", "PartName", "/docProps/core.xml",
                       "application/vnd.openxmlformats-package.core-properties+xml");
  return WritePart("/[Content_Types].xml",
                   Utf8XmlElement("Types")
                       .Attr("xmlns", OfficeSchemaUri("/package/2006/content-types"))
                       .Wrap(items));
}

bool CXlsxPartWriter::WriteAppProperties() const {
  auto text = [](const char* name, const std::string& value) {
    return Utf8XmlElement(name).Wrap(value);
  };
  // The vector holds one pair, a heading and its count, which makes two variants; hence the size
  // of 2 whatever the number of sheets.
  const std::string headings =
      Utf8XmlElement("vt:vector")
          .Attr("size", 2)
          .Attr("baseType", "variant")
          .Wrap(Utf8XmlElement("vt:variant").Wrap(text("vt:lpstr", "Worksheets")) +
                Utf8XmlElement("vt:variant").Wrap(text("vt:i4", Number(SheetCount()))));
  std::string titles;
  for (int n = 1; n <= SheetCount(); ++n) titles += text("vt:lpstr", SheetName(oneSheet_, n));
  // The size must equal the number of titles inside: three pages give size 3 with Page1, Page2 and
  // Page3.
  const std::string titleVector =
      Utf8XmlElement("vt:vector").Attr("size", SheetCount()).Attr("baseType", "lpstr").Wrap(titles);
  const std::string body = text("Application", "Brevik") + text("DocSecurity", "0") +
                           text("ScaleCrop", "false") +
                           Utf8XmlElement("HeadingPairs").Wrap(headings) +
                           Utf8XmlElement("TitlesOfParts").Wrap(titleVector) + text("Company", "") +
                           text("LinksUpToDate", "false") + text("SharedDoc", "false") +
                           text("HyperlinksChanged", "false");
  return WritePart("/docProps/app.xml",
                   Utf8XmlElement("Properties")
                       .Attr("xmlns", OfficeSchemaUri("/officeDocument/2006/extended-properties"))
                       .Attr("xmlns:vt", OfficeSchemaUri("/officeDocument/2006/docPropsVTypes"))
                       .Wrap(body));
}

// Sheets take the ids rId1 to rIdn, which WriteWorkbook repeats in its r:id attributes; the fixed
// parts follow after them. With three sheets the theme is rId4, the styles rId5 and the shared
// strings rId6. Targets are relative to the xl folder.
bool CXlsxPartWriter::WriteWorkbookRels() const {
  const int n = SheetCount();
  auto relationship = [](int id, const char* type, const std::string& target) {
    return Utf8XmlElement("Relationship")
        .Attr("Id", "rId" + Number(id))
        .Attr("Type", OfficeSchemaUri(type))
        .Attr("Target", target)
        .Empty();
  };
  std::string items;
  // The target names the part exactly as it is stored: readers that compare part names by
  // their case would find no sheet otherwise.
  for (int i = n; i >= 1; --i) {
    items += relationship(i, "/officeDocument/2006/relationships/worksheet",
                          "worksheets/sheet" + Number(i) + ".xml");
  }
  items +=
      relationship(n + 3, "/officeDocument/2006/relationships/sharedStrings", "sharedStrings.xml");
  items += relationship(n + 2, "/officeDocument/2006/relationships/styles", "styles.xml");
  items += relationship(n + 1, "/officeDocument/2006/relationships/theme", "theme/theme1.xml");
  return WritePart("/xl/_rels/workbook.xml.rels",
                   Utf8XmlElement("Relationships")
                       .Attr("xmlns", OfficeSchemaUri("/package/2006/relationships"))
                       .Wrap(items));
}

bool CXlsxPartWriter::WriteWorkbook() const {
  std::string sheets;
  for (int k = 1; k <= SheetCount(); ++k) {
    // The order of these elements is the order of the tabs. One number serves as the sheet's id,
    // its relationship id and, through SheetName, its visible name.
    sheets += Utf8XmlElement("sheet")
                  .Attr("name", SheetName(oneSheet_, k))
                  .Attr("sheetId", k)
                  .Attr("r:id", "rId" + Number(k))
                  .Empty();
  }
  // Only what a reader needs: no version stamps of some other program, no calculation record
  // (the sheets hold values, never formulas).
  const std::string body = Utf8XmlElement("workbookPr").Attr("filterPrivacy", 1).Empty() +
                           Utf8XmlElement("bookViews")
                               .Wrap(Utf8XmlElement("workbookView")
                                         .Attr("xWindow", 0)
                                         .Attr("yWindow", 90)
                                         .Attr("windowWidth", 19200)
                                         .Attr("windowHeight", 11640)
                                         .Empty()) +
                           Utf8XmlElement("sheets").Wrap(sheets);
  return WritePart("/xl/workbook.xml",
                   Utf8XmlElement("workbook")
                       .Attr("xmlns", OfficeSchemaUri("/spreadsheetml/2006/main"))
                       .Attr("xmlns:r", OfficeSchemaUri("/officeDocument/2006/relationships"))
                       .Wrap(body));
}

// The two counts may differ: a page moved to the next sheet leaves its first items behind without
// references, and a cell stored as a number has an item but is not counted as a reference.
bool CXlsxPartWriter::WriteSharedStrings(int itemCount, int references) {
  return sharedStrings_.Close(itemCount, references);
}

bool CXlsxPartWriter::WriteStyles(const std::string& styleContent) const {
  // The schema fixes the order of children in styleSheet, so these two elements come after the
  // fonts, fills, borders and cell formats.
  const std::string tail = Utf8XmlElement("dxfs").Attr("count", 0).Empty() +
                           Utf8XmlElement("tableStyles")
                               .Attr("count", 0)
                               .Attr("defaultTableStyle", "TableStyleMedium9")
                               .Attr("defaultPivotStyle", "PivotStyleLight16")
                               .Empty();
  return WritePart("/xl/styles.xml", Utf8XmlElement("styleSheet")
                                         .Attr("xmlns", OfficeSchemaUri("/spreadsheetml/2006/main"))
                                         .Wrap(styleContent + tail));
}
