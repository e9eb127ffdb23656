// The data-structure path's front end: prepares the package working folder (the templates of
// Resource/XlsxRes copied into it) or the CSV output folder, writes each page's grid table at
// once or keeps a copy of it for one sheet of all pages, so nothing refers to a page after its
// AddPage, and writes sheets and CSV files.
#include "writers/xlsx/grid_sheet_export.h"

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
  // grid at once; one sheet for all pages keeps a copy until the last page.
  const GridTable empty;
  const GridTable& grid = page.textGrid ? *page.textGrid : empty;
  if (!settings_.oneSheet) {
    WriteTable(grid, position);
    return;
  }
  pageTables_.push_back(grid);
  if (position >= pageCount_ && !sheetWritten_) {
    WriteTable(MergePageTables(pageTables_), 1);
    sheetWritten_ = true;
  }
}

void CGridSheetExport::WriteTable(const GridTable& table, int position) {
  const bool written =
      workbook_ ? workbook_->WriteSheet(position, table) : WriteCsv(table, position);
  // The first failure's reason is what the job's sentence gives at the end.
  if (!written && !failed_) error_ = errno;
  if (!written) failed_ = true;
}

bool CGridSheetExport::WriteCsv(const GridTable& table, int position) const {
  const WString name =
      settings_.oneSheet ? WString(u"sheet.csv") : u"Page" + IntToWString(10, position) + u".csv";
  const RunMeasureContext context{
      .measureText = measure_, .breakBetweenLines = false, .padFirstWord = false};
  return WriteUtf8FileWithBom(settings_.outputPath + u"/" + name, GridCsvFile(context, table));
}

bool CGridSheetExport::End() {
  // A one-sheet job whose last page never came still writes what it has.
  if (settings_.oneSheet && !sheetWritten_) {
    WriteTable(MergePageTables(pageTables_), 1);
    sheetWritten_ = true;
  }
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
  pageTables_.clear();
  sheetWritten_ = false;
  failed_ = false;
  error_ = 0;
}
