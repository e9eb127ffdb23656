#pragma once
// The front end of the data-structure path: the writer of Excel and CSV jobs whose tables are
// rebuilt from where the text stands. Each page brings its grid table, built by the layout;
// per-page jobs write a sheet or a CSV file per page as it comes, one-sheet jobs stack the
// tables of all pages, rendering each page's rows as it comes, and write them with the last page.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/text_grid.h"
#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
#include "writers/xlsx/cell_runs.h"
#include "writers/xlsx/table_sheet_options.h"

class CGridWorkbook;

// The job's settings as Begin takes them; every Begin sets them anew.
struct GridExportSettings {
  SheetFileKind fileKind = SheetFileKind::kWorkbook;
  bool oneSheet = true;
  bool keepFormatting = false;
  WString outputPath;
};

class CGridSheetExport final : public OutputWriter {
 public:
  explicit CGridSheetExport(const TableSheetOptions& options);
  ~CGridSheetExport() override;

  // False when an Excel job has no working folder or a CSV job no output folder.
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // False when a template, a sheet, a part, a CSV file or the zip could not be written.
  bool End() override;
  void Abort() override;

  const GridExportSettings& Settings() const { return settings_; }

 private:
  // A one-sheet job's CSV row as rendered: where it ends in csvFields_ (after its line's end),
  // and how many fields it has (the file fills it out to the widest page's).
  struct StackedCsvRow {
    std::size_t end = 0;
    int fields = 0;
  };

  void WriteTable(const GridTable& table, int position);
  void AddStackedPage(const GridTable& grid);
  void WriteStackedSheet();
  bool WriteStackedCsv() const;
  // Keeps the reason of the first write that failed.
  void NoteWritten(bool written);
  RunMeasureContext CsvContext() const;
  bool WriteCsvText(int position, std::string_view text) const;
  void Release();

  TableSheetOptions options_;
  GridExportSettings settings_;
  TextMeasureCallback measure_ = nullptr;
  std::unique_ptr<CGridWorkbook> workbook_;
  // One-sheet jobs: where the pages so far put their rows, and for CSV their rendered rows.
  GridStacker stacker_;
  std::string csvFields_;
  std::vector<StackedCsvRow> csvRows_;
  int pageCount_ = 0;
  bool sheetWritten_ = false;  // one-sheet jobs: the stacked sheet has been written
  PackageFolder package_;
  bool failed_ = false;
  int error_ = 0;  // the errno of the first write that failed
};
