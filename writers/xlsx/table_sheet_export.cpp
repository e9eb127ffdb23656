// The table path's front end: prepares the package working folder (the templates of
// Resource/XlsxRes copied into it) or the CSV output folder, forwards the pages, and at the end
// zips the workbook or writes the CSV files.
#include "writers/xlsx/table_sheet_export.h"

#include "foundation/files.h"
#include "writers/xlsx/csv_table_writer.h"
#include "writers/xlsx/xlsx_table_writer.h"

CTableSheetExport::CTableSheetExport(const TableSheetOptions& options) : options_(options) {
  if (options_.forceIndent) {
    options_.padFirstWord = true;
    if (options_.fileKind == SheetFileKind::kWorkbook)
      options_.cellAlignment = CellAlignment::kLeft;
  }
}

CTableSheetExport::~CTableSheetExport() = default;

bool CTableSheetExport::Begin(const WriterJob& job) {
  Release();
  outputPath_ = job.outputPath;
  if (options_.fileKind == SheetFileKind::kCsvFolder) {
    if (!MakeFolder(job.outputPath)) return false;
    csvWriter_ =
        std::make_unique<CCsvTableWriter>(options_, job.measure, job.pageCount, job.outputPath);
    return true;
  }
  if (!package_.Create(job.tempFolder, job.writeFailures)) return false;
  package_.CopyTemplateTree(job.programFolder + u"/Resource/XlsxRes");
  xlsxWriter_ =
      std::make_unique<CXlsxTableWriter>(options_, job.measure, job.pageCount, package_.Path());
  return true;
}

void CTableSheetExport::AddPage(nsPDFData::CTextPage& page, int position) {
  if (xlsxWriter_) xlsxWriter_->AddPage(page, position);
  if (csvWriter_) csvWriter_->AddPage(page, position);
}

bool CTableSheetExport::End() {
  bool written = false;
  if (xlsxWriter_) {
    written = package_.Finish(outputPath_, xlsxWriter_->WriteParts());
  } else if (csvWriter_) {
    written = csvWriter_->WriteFiles();
  }
  Release();
  return written;
}

void CTableSheetExport::Abort() {
  package_.Remove();
  Release();
}

void CTableSheetExport::Release() {
  xlsxWriter_.reset();
  csvWriter_.reset();
}
