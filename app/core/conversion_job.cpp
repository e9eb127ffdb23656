#include "app/core/conversion_job.h"

#include "app/core/output_format.h"
#include "app/core/page_range.h"

namespace {

// The options of the entry's own format; the job keeps its defaults for the others.
void CopyFormatOptions(const CFileEntry& entry, CConversionJob& job) {
  const SheetOptions* sheet = entry.format == kFormatXlsx  ? &entry.excel
                              : entry.format == kFormatCsv ? &entry.csv
                                                           : nullptr;
  if (sheet) {
    job.sheetMethod = sheet->method;
    job.oneSheet = sheet->oneSheet;
    job.keepFormatting = sheet->keepFormatting;
    job.tablesOnly = sheet->tablesOnly;
  }
  if (entry.format == kFormatTxt) job.showPageNumbers = entry.showPageNumbers;
  if (entry.format == kFormatEpub) {
    job.epubBlankLine = entry.epubBlankLine;
    job.epubKeepImages = entry.epubKeepImages;
    job.epubTablesAsImages = entry.epubTablesAsImages;
  }
  if (entry.format == kFormatJpeg) job.imageDpi = entry.imageDpi;
}

}  // namespace

bool BuildConversionJob(CFileEntry& entry, const WString& outputFolder, const WString& allPagesText,
                        CConversionJob& job) {
  job = CConversionJob();
  OutputTarget target = MakeOutputTarget(outputFolder, entry.fileName, entry.format);
  if (!ReserveOutputName(target, entry.format)) return false;
  entry.SetOutputPath(target.path);
  job.outputPath = target.path;
  job.target = target;

  job.format = entry.format;
  job.layoutMode = entry.layoutMode;
  job.sourcePath = entry.sourcePath;
  job.title = OutputStem(entry.fileName);
  CopyFormatOptions(entry, job);
  job.pages = ParsePageRange(entry.pageRange, entry.pageCount, allPagesText);
  if (entry.locked) {
    job.userPassword = entry.userPassword;
    job.ownerPassword = entry.ownerPassword;
  }
  job.autoDetect = entry.autoDetect;
  job.row = entry.number;
  const bool ocrPossible =
      entry.format != kFormatEpub && entry.format != kFormatHtml && entry.format != kFormatJpeg;
  job.ocr = ocrPossible && entry.ocr;
  job.ocrLanguage = OcrLanguageCode(entry.ocrLanguage);
  job.fontOverride = entry.fontOverride;
  job.pageSettings.reserve(job.pages.size());
  for (int page : job.pages) job.pageSettings.push_back(entry.SnapshotPage(page));
  return true;
}
