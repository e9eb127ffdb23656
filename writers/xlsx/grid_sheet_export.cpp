// The data-structure path's front end: prepares the package working folder (the templates of
// Resource/XlsxRes copied into it) or the CSV output folder, writes each page's grid table at
// once or, for one sheet of all pages, renders its rows at once and keeps only their markup, so
// nothing refers to a page after its AddPage, and writes sheets and CSV files.
#include "writers/xlsx/grid_sheet_export.h"

#include <algorithm>
#include <cerrno>

#include "foundation/files.h"
#include "foundation/text.h"
#include "writers/xlsx/grid_cell_text.h"
#include "writers/xlsx/grid_workbook.h"

CGridSheetExport::CGridSheetExport(const TableSheetOptions& options) : options_(options) {}

CGridSheetExport::~CGridSheetExport() = default;

bool CGridSheetExport::Begin(const WriterJob& job) {
  Release();
  settings_ = GridExportSettings{};
  settings_.fileKind = options_.fileKind;
  settings_.oneSheet = options_.oneSheet;
  settings_.keepFormatting = options_.keepFormatting;
  settings_.outputPath = job.outputPath;
  measure_ = job.measure;
  pageCount_ = job.pageCount;
  if (settings_.fileKind == SheetFileKind::kCsvFolder) return MakeFolder(job.outputPath);
  if (!package_.Create(job.tempFolder, job.writeFailures)) return false;
  package_.CopyTemplateTree(job.programFolder + u"/Resource/XlsxRes");
  workbook_ = std::make_unique<CGridWorkbook>(package_.Path(), pageCount_, settings_.oneSheet,
                                              settings_.keepFormatting, measure_);
  return true;
}

void CGridSheetExport::AddPage(nsPDFData::CTextPage& page, int position) {
  // A page whose grid was not built shows nothing. A sheet per page is written from the page's
  // grid at once; one sheet for all pages takes each page's rows as it comes and is written with
  // the last page.
  const GridTable empty;
  const GridTable& grid = page.textGrid ? *page.textGrid : empty;
  if (!settings_.oneSheet) {
    WriteTable(grid, position);
    return;
  }
  if (sheetWritten_) return;
  AddStackedPage(grid);
  if (position >= pageCount_) WriteStackedSheet();
}

void CGridSheetExport::AddStackedPage(const GridTable& grid) {
  const GridStacker::Placement placement = stacker_.Add(grid);
  if (workbook_) {
    workbook_->AddStackedPage(grid, placement);
    return;
  }
  // Each row is kept with its line's end, so that a file whose rows all reach its width is
  // written as it stands.
  if (placement.fillerFirst) {
    csvFields_ += '\n';
    csvRows_.push_back({csvFields_.size(), 0});
  }
  for (std::size_t r = placement.firstPageRow; r < grid.grid.size(); ++r) {
    csvFields_ += GridCsvRow(CsvContext(), grid, grid.grid[r]);
    csvFields_ += '\n';
    csvRows_.push_back({csvFields_.size(), static_cast<int>(grid.grid[r].size())});
  }
}

void CGridSheetExport::WriteStackedSheet() {
  sheetWritten_ = true;
  NoteWritten(workbook_ ? workbook_->WriteStackedSheets(stacker_) : WriteStackedCsv());
}

bool CGridSheetExport::WriteStackedCsv() const {
  if (!stacker_.AnyShown()) return WriteCsvText(1, kEmptyGridCsv);
  int columns = stacker_.Columns();
  for (const StackedCsvRow& row : csvRows_) columns = std::max(columns, row.fields);
  const auto full = [columns](const StackedCsvRow& row) { return row.fields == columns; };
  if (std::all_of(csvRows_.begin(), csvRows_.end(), full)) return WriteCsvText(1, csvFields_);
  std::string text;
  text.reserve(csvFields_.size() + csvRows_.size());
  std::size_t start = 0;
  for (const StackedCsvRow& row : csvRows_) {
    text.append(csvFields_, start, row.end - 1 - start);
    start = row.end;
    // The fields of the columns the row's page does not have, as empty ones.
    text.append(static_cast<std::size_t>(columns - row.fields), ',');
    text += '\n';
  }
  return WriteCsvText(1, text);
}

void CGridSheetExport::WriteTable(const GridTable& table, int position) {
  NoteWritten(workbook_ ? workbook_->WriteSheet(position, table)
                        : WriteCsvText(position, GridCsvFile(CsvContext(), table)));
}

void CGridSheetExport::NoteWritten(bool written) {
  // The first failure's reason is what the job's sentence gives at the end.
  if (!written && !failed_) error_ = errno;
  if (!written) failed_ = true;
}

RunMeasureContext CGridSheetExport::CsvContext() const {
  return RunMeasureContext{
      .measureText = measure_, .breakBetweenLines = false, .padFirstWord = false};
}

bool CGridSheetExport::WriteCsvText(int position, std::string_view text) const {
  const WString name =
      settings_.oneSheet ? WString(u"sheet.csv") : u"Page" + IntToWString(10, position) + u".csv";
  return WriteUtf8FileWithBom(settings_.outputPath + u"/" + name, text);
}

bool CGridSheetExport::End() {
  // A one-sheet job whose last page never came still writes what it has.
  if (settings_.oneSheet && !sheetWritten_) WriteStackedSheet();
  bool written = !failed_;
  if (workbook_)
    written = package_.Finish(settings_.outputPath, workbook_->WriteParts()) && written;
  const int error = failed_ ? error_ : errno;
  Release();
  errno = error;
  return written;
}

void CGridSheetExport::Abort() {
  package_.Remove();
  Release();
}

void CGridSheetExport::Release() {
  workbook_.reset();
  stacker_ = GridStacker();
  csvFields_ = std::string();
  csvRows_ = std::vector<StackedCsvRow>();
  sheetWritten_ = false;
  failed_ = false;
  error_ = 0;
}
