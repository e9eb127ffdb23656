#pragma once
// The package parts of a table-path workbook that the writer generates: content types, the
// application properties, the workbook and its relationships, the shared strings, the styles
// frame and every worksheet with its relationships. The other parts come from the templates.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/wstring.h"
#include "writers/xlsx/shared_string_stream.h"

class CXlsxPartWriter {
 public:
  // `folder`: the package working folder. One sheet for the whole document, or one per page.
  CXlsxPartWriter(WString folder, int pageCount, bool oneSheet);

  // The number of sheets the workbook lists: in one-sheet mode 1, or as many as the document's
  // rows fill (SetOneSheetCount), else one per page (at least one, as a workbook without sheets
  // cannot be opened).
  int SheetCount() const;
  // One-sheet mode: how many sheets the document's rows take, where they pass the rows a sheet
  // may have ("Sheet1", "Sheet2", ...).
  void SetOneSheetCount(int count);

  // Adds one si item around the rich text of a cell; it goes into its part at once.
  void AddSharedString(const std::string& innerMarkup);
  // Each returns false when the part could not be written.
  bool WriteSheet(int sheet, const std::string& content) const;
  // A sheet too large to copy is written from one buffer that holds its whole part: the XML
  // declaration and the worksheet element's start, `head` (what the sheet holds before its
  // rows), the sheetData element with the rows `appendRows` adds (about `rowBytes` of them), and
  // `tail`, what it holds after them.
  static std::string SheetPart(const std::string& head, std::size_t rowBytes,
                               const std::function<void(std::string&)>& appendRows,
                               const std::string& tail);
  bool WriteSheetPart(int sheet, std::string_view markup) const;
  bool WriteSheetRels(int sheet, const std::string& relationships) const;
  // `references`: the number of cells that refer to a shared string.
  bool WritePackageParts(const std::string& styleContent, int itemCount, int references);

 private:
  // `path`: the part's name in the package, from its root ("/xl/workbook.xml").
  bool WritePart(const std::string& path, const std::string& markup) const;
  // The same, `markup` holding the XML declaration already.
  bool WriteWholePart(const std::string& path, std::string_view markup) const;
  bool WriteContentTypes() const;
  bool WriteAppProperties() const;
  bool WriteWorkbookRels() const;
  bool WriteWorkbook() const;
  bool WriteSharedStrings(int itemCount, int references);
  bool WriteStyles(const std::string& styleContent) const;

  WString folder_;
  CSharedStringStream sharedStrings_;
  int pageCount_ = 0;
  bool oneSheet_ = false;
  int oneSheetCount_ = 1;
};
