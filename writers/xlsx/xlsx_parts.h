#pragma once
// The package parts of a table-path workbook that the writer generates: content types, the
// application properties, the workbook and its relationships, the shared strings, the styles
// frame and every worksheet with its relationships. The other parts come from the templates.
#include "foundation/wstring.h"
#include "writers/xlsx/shared_string_stream.h"

class CXlsxPartWriter {
 public:
  // `folder`: the package working folder. One sheet for the whole document, or one per page.
  CXlsxPartWriter(WString folder, int pageCount, bool oneSheet);

  // The number of sheets the workbook lists: 1 in one-sheet mode, else one per page (at least
  // one, as a workbook without sheets cannot be opened).
  int SheetCount() const;

  // Adds one si item around the rich text of a cell; it goes into its part at once.
  void AddSharedString(const WString& innerMarkup);
  // Each returns false when the part could not be written.
  bool WriteSheet(int sheet, const WString& content) const;
  bool WriteSheetRels(int sheet, const WString& relationships) const;
  // `references`: the number of cells that refer to a shared string.
  bool WritePackageParts(const WString& styleContent, int itemCount, int references);

 private:
  bool WritePart(const WString& path, const WString& markup) const;
  bool WriteContentTypes() const;
  bool WriteAppProperties() const;
  bool WriteWorkbookRels() const;
  bool WriteWorkbook() const;
  bool WriteSharedStrings(int itemCount, int references);
  bool WriteStyles(const WString& styleContent) const;

  WString folder_;
  CSharedStringStream sharedStrings_;
  int pageCount_ = 0;
  bool oneSheet_ = false;
};
