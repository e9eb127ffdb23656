#pragma once
// The CSV writer of the table path: text lines become one-field rows, ruled tables one row per
// table row with merged cells spread over their slots, and word gaps measured runs of spaces.
// One file for the whole document ("sheet.csv") or one per page ("Page1.csv", ...), written as
// UTF-8 with a byte-order mark when the job ends. The text is built as UTF-8 from the start.
#include <string>
#include <vector>

#include "model/logic_table.h"
#include "model/text_page.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/table_sheet_options.h"

// One field of a row and the "," that ends it, the text quoted with its quotes doubled. The
// lines of a multi-line cell share one field: the first opens the quotes, the last closes them,
// whatever their text, so an empty line keeps the quotes balanced. A field a spreadsheet would
// run as a formula ("=", or "+", "-" or "@" before a call or a link) opens with an apostrophe,
// so that it stays text.
struct CsvLinePlace {
  bool multi = false;  // one of several lines of a cell
  bool first = false;
  bool last = false;
};
std::string CsvField(const std::string& text, CsvLinePlace place);

class CCsvTableWriter {
 public:
  CCsvTableWriter(const TableSheetOptions& options, TextMeasureCallback measure, int pageCount,
                  WString outputFolder);

  void AddPage(const nsPDFData::CTextPage& page, int position);
  // Writes every file the job lists; false when any could not be written.
  bool WriteFiles() const;

 private:
  // The lines of a text container, a paragraph or column inside it set off by a blank row.
  std::string ContainerText(const nsPDFData::CTextLine& container) const;
  // The one quoted field of a table cell's content.
  std::string CellText(const nsPDFData::CTextLine& container) const;
  std::string LineText(const nsPDFData::CTextLine& line, float x0) const;
  // The table's rows but its first `skippedRows`.
  std::string TableText(const nsPDFData::CLogicTable& table, int skippedRows = 0) const;
  // One file for the document: when the page's text opens with the table marked to go on from
  // the table above, joins it to that table (see the writer's file).
  void JoinContinuedTable(const nsPDFData::CTextPage& page, std::string& text);
  bool WriteFile(int index, const std::string& text) const;

  TableSheetOptions options_;
  RunMeasureContext runContext_;
  int pageCount_ = 0;
  WString outputFolder_;
  std::string sheetText_;
  std::vector<std::string> pageTexts_;
};
