#pragma once
// The front end of the data-structure path: the writer of Excel and CSV jobs whose tables are
// rebuilt from where the text stands. Each page brings its grid table, built by the layout;
// per-page jobs write a sheet or a CSV file per page as it comes, one-sheet jobs stack the
// tables of all pages and write them with the last page.
#include <memory>
#include <vector>

#include "model/text_grid.h"
#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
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
  void WriteTable(const GridTable& table, int position);
  bool WriteCsv(const GridTable& table, int position) const;
  void Release();

  TableSheetOptions options_;
  GridExportSettings settings_;
  TextMeasureCallback measure_ = nullptr;
  std::unique_ptr<CGridWorkbook> workbook_;
  std::vector<GridTable> pageTables_;  // one-sheet jobs: the tables of the pages so far
  int pageCount_ = 0;
  bool sheetWritten_ = false;  // one-sheet jobs: the stacked table has been written
  PackageFolder package_;
  bool failed_ = false;
  int error_ = 0;  // the errno of the first write that failed
};
