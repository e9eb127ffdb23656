// The table path's front end: prepares the package working folder (the templates of
// Resource/XlsxRes copied into it) or the CSV output folder, forwards the pages, and at the end
// zips the workbook or writes the CSV files.
#include "writers/xlsx/table_sheet_export.h"

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/zip.h"
#include "writers/xlsx/csv_table_writer.h"
#include "writers/xlsx/xlsx_table_writer.h"

CTableSheetExport::CTableSheetExport(const TableSheetOptions& options) : options_(options) {
  if (options_.forceIndent) {
    options_.padFirstWord = true;
    if (options_.format == kFormatXlsx) options_.cellAlignment = CellAlignment::kLeft;
  }
}

CTableSheetExport::~CTableSheetExport() = default;

bool CTableSheetExport::Begin(const WriterJob& job) {
  Release();
  outputPath_ = job.outputPath;
  workFolder_.clear();
  templatesCopied_ = false;
  if (options_.format != kFormatXlsx) {
    if (!MakeFolder(job.outputPath)) return false;
    csvWriter_ =
        std::make_unique<CCsvTableWriter>(options_, job.measure, job.pageCount, job.outputPath);
    return true;
  }
  // Never work at the file-system root: without a temporary folder there is no working folder.
  const WString temp = job.tempFolder.empty() ? SystemTempFolderW() : job.tempFolder;
  if (temp.empty()) return false;
  workFolder_ = temp + u"/TempCreateDir";
  DeleteFolderTree(workFolder_);
  templatesCopied_ = CopyFolderTree(job.programFolder + u"/Resource/XlsxRes", workFolder_);
  xlsxWriter_ =
      std::make_unique<CXlsxTableWriter>(options_, job.measure, job.pageCount, workFolder_);
  return true;
}

void CTableSheetExport::AddPage(nsPDFData::CTextPage& page, int position) {
  if (xlsxWriter_) xlsxWriter_->AddPage(page, position);
  if (csvWriter_) csvWriter_->AddPage(page, position);
}

bool CTableSheetExport::End() {
  bool written = false;
  if (xlsxWriter_) {
    const bool partsWritten = xlsxWriter_->WriteParts();
    // A workbook without its templates or with a missing part would not open: it then does not
    // replace the output at all.
    written = templatesCopied_ && partsWritten &&
              ZipFolderToFile(outputPath_, workFolder_) == ZipResult::kOk;
    DeleteFolderTree(workFolder_);
  } else if (csvWriter_) {
    written = csvWriter_->WriteFiles();
  }
  Release();
  return written;
}

void CTableSheetExport::Abort() {
  if (!workFolder_.empty()) DeleteFolderTree(workFolder_);
  Release();
}

void CTableSheetExport::Release() {
  xlsxWriter_.reset();
  csvWriter_.reset();
}
