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

constexpr char16_t kSheetContentType[] =
    u"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

WString Number(int value) { return IntToWString(10, value); }

WString ContentType(const char16_t* kind, const char16_t* key, const WString& value,
                    const WString& type) {
  return XmlElement(kind).Attr(key, value).Attr(u"ContentType", type).Empty();
}

WString SheetName(bool oneSheet, int sheet) {
  return oneSheet ? WString(u"Sheet1") : u"Page" + Number(sheet);
}

}  // namespace

CXlsxPartWriter::CXlsxPartWriter(WString folder, int pageCount, bool oneSheet)
    : folder_(std::move(folder)),
      sharedStrings_(folder_ + u"/xl/sharedStrings.xml"),
      pageCount_(pageCount),
      oneSheet_(oneSheet) {}

int CXlsxPartWriter::SheetCount() const { return oneSheet_ ? 1 : std::max(pageCount_, 1); }

void CXlsxPartWriter::AddSharedString(const WString& innerMarkup) {
  sharedStrings_.Add(innerMarkup);
}

bool CXlsxPartWriter::WritePart(const WString& path, const WString& markup) const {
  const std::size_t slash = path.rfind(u'/');
  if (slash != WString::npos && slash > 0) MakeFolder(folder_ + path.substr(0, slash));
  return WriteUtf8File(folder_ + path, XmlDeclaration() + markup);
}

bool CXlsxPartWriter::WriteSheet(int sheet, const WString& content) const {
  const WString markup =
      XmlElement(u"worksheet")
          .Attr(u"xmlns", OfficeSchemaUri(u"/spreadsheetml/2006/main"))
          .Attr(u"xmlns:r", OfficeSchemaUri(u"/officeDocument/2006/relationships"))
          .Wrap(content);
  return WritePart(u"/xl/worksheets/sheet" + Number(sheet) + u".xml", markup);
}

bool CXlsxPartWriter::WriteSheetRels(int sheet, const WString& relationships) const {
  return WritePart(u"/xl/worksheets/_rels/sheet" + Number(sheet) + u".xml.rels", relationships);
}

bool CXlsxPartWriter::WritePackageParts(const WString& styleContent, int itemCount,
                                        int references) {
  bool all = WriteContentTypes();
  all = WriteAppProperties() && all;
  all = WriteWorkbookRels() && all;
  all = WriteWorkbook() && all;
  all = WriteSharedStrings(itemCount, references) && all;
  all = WriteStyles(styleContent) && all;
  return all;
}

bool CXlsxPartWriter::WriteContentTypes() const {
  WString items =
      ContentType(u"Default", u"Extension", u"bin",
                  u"application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings") +
      ContentType(u"Override", u"PartName", u"/xl/theme/theme1.xml",
                  u"application/vnd.openxmlformats-officedocument.theme+xml") +
      ContentType(u"Override", u"PartName", u"/xl/styles.xml",
                  u"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml") +
      ContentType(u"Default", u"Extension", u"rels",
                  u"application/vnd.openxmlformats-package.relationships+xml") +
      ContentType(u"Default", u"Extension", u"xml", u"application/xml") +
      ContentType(u"Override", u"PartName", u"/xl/workbook.xml",
                  u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml") +
      ContentType(u"Override", u"PartName", u"/docProps/app.xml",
                  u"application/vnd.openxmlformats-officedocument.extended-properties+xml");
  // Only the sheets the workbook holds: a content type for a part that is not there would name
  // a missing part.
  for (int n = 1; n <= SheetCount(); ++n) {
    items += ContentType(u"Override", u"PartName", u"/xl/worksheets/sheet" + Number(n) + u".xml",
                         kSheetContentType);
  }
  items +=
      ContentType(u"Override", u"PartName", u"/xl/sharedStrings.xml",
                  u"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
  items += ContentType(u"Override", u"PartName", u"/docProps/core.xml",
                       u"application/vnd.openxmlformats-package.core-properties+xml");
  return WritePart(u"/[Content_Types].xml",
                   XmlElement(u"Types")
                       .Attr(u"xmlns", OfficeSchemaUri(u"/package/2006/content-types"))
                       .Wrap(items));
}

bool CXlsxPartWriter::WriteAppProperties() const {
  auto text = [](const char16_t* name, const WString& value) {
    return XmlElement(name).Wrap(value);
  };
  const WString headings =
      XmlElement(u"vt:vector")
          .Attr(u"size", 2)
          .Attr(u"baseType", u"variant")
          .Wrap(XmlElement(u"vt:variant").Wrap(text(u"vt:lpstr", u"Worksheets")) +
                XmlElement(u"vt:variant").Wrap(text(u"vt:i4", Number(SheetCount()))));
  WString titles;
  for (int n = 1; n <= SheetCount(); ++n) titles += text(u"vt:lpstr", SheetName(oneSheet_, n));
  const WString titleVector =
      XmlElement(u"vt:vector").Attr(u"size", SheetCount()).Attr(u"baseType", u"lpstr").Wrap(titles);
  const WString body = text(u"Application", u"Brevik") + text(u"DocSecurity", u"0") +
                       text(u"ScaleCrop", u"false") + XmlElement(u"HeadingPairs").Wrap(headings) +
                       XmlElement(u"TitlesOfParts").Wrap(titleVector) + text(u"Company", u"") +
                       text(u"LinksUpToDate", u"false") + text(u"SharedDoc", u"false") +
                       text(u"HyperlinksChanged", u"false");
  return WritePart(u"/docProps/app.xml",
                   XmlElement(u"Properties")
                       .Attr(u"xmlns", OfficeSchemaUri(u"/officeDocument/2006/extended-properties"))
                       .Attr(u"xmlns:vt", OfficeSchemaUri(u"/officeDocument/2006/docPropsVTypes"))
                       .Wrap(body));
}

bool CXlsxPartWriter::WriteWorkbookRels() const {
  const int n = SheetCount();
  auto relationship = [](int id, const char16_t* type, const WString& target) {
    return XmlElement(u"Relationship")
        .Attr(u"Id", u"rId" + Number(id))
        .Attr(u"Type", OfficeSchemaUri(type))
        .Attr(u"Target", target)
        .Empty();
  };
  WString items;
  // The target names the part exactly as it is stored: readers that compare part names by
  // their case would find no sheet otherwise.
  for (int i = n; i >= 1; --i) {
    items += relationship(i, u"/officeDocument/2006/relationships/worksheet",
                          u"worksheets/sheet" + Number(i) + u".xml");
  }
  items += relationship(n + 3, u"/officeDocument/2006/relationships/sharedStrings",
                        u"sharedStrings.xml");
  items += relationship(n + 2, u"/officeDocument/2006/relationships/styles", u"styles.xml");
  items += relationship(n + 1, u"/officeDocument/2006/relationships/theme", u"theme/theme1.xml");
  return WritePart(u"/xl/_rels/workbook.xml.rels",
                   XmlElement(u"Relationships")
                       .Attr(u"xmlns", OfficeSchemaUri(u"/package/2006/relationships"))
                       .Wrap(items));
}

bool CXlsxPartWriter::WriteWorkbook() const {
  WString sheets;
  for (int k = 1; k <= SheetCount(); ++k) {
    sheets += XmlElement(u"sheet")
                  .Attr(u"name", SheetName(oneSheet_, k))
                  .Attr(u"sheetId", k)
                  .Attr(u"r:id", u"rId" + Number(k))
                  .Empty();
  }
  // Only what a reader needs: no version stamps of some other program, no calculation record
  // (the sheets hold values, never formulas).
  const WString body = XmlElement(u"workbookPr").Attr(u"filterPrivacy", 1).Empty() +
                       XmlElement(u"bookViews")
                           .Wrap(XmlElement(u"workbookView")
                                     .Attr(u"xWindow", 0)
                                     .Attr(u"yWindow", 90)
                                     .Attr(u"windowWidth", 19200)
                                     .Attr(u"windowHeight", 11640)
                                     .Empty()) +
                       XmlElement(u"sheets").Wrap(sheets);
  return WritePart(u"/xl/workbook.xml",
                   XmlElement(u"workbook")
                       .Attr(u"xmlns", OfficeSchemaUri(u"/spreadsheetml/2006/main"))
                       .Attr(u"xmlns:r", OfficeSchemaUri(u"/officeDocument/2006/relationships"))
                       .Wrap(body));
}

bool CXlsxPartWriter::WriteSharedStrings(int itemCount, int references) {
  return sharedStrings_.Close(itemCount, references);
}

bool CXlsxPartWriter::WriteStyles(const WString& styleContent) const {
  const WString tail = XmlElement(u"dxfs").Attr(u"count", 0).Empty() +
                       XmlElement(u"tableStyles")
                           .Attr(u"count", 0)
                           .Attr(u"defaultTableStyle", u"TableStyleMedium9")
                           .Attr(u"defaultPivotStyle", u"PivotStyleLight16")
                           .Empty();
  return WritePart(u"/xl/styles.xml",
                   XmlElement(u"styleSheet")
                       .Attr(u"xmlns", OfficeSchemaUri(u"/spreadsheetml/2006/main"))
                       .Wrap(styleContent + tail));
}
