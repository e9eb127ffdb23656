/*
 * Fills a conversion job from one file entry. The output name is claimed first, and only then are
 * the options, page list, passwords and per-page settings copied over. Options that belong to
 * another format are left at the job's defaults.
 */
#include "app/core/conversion_job.h"

#include "app/core/output_format.h"
#include "app/core/page_range.h"

namespace {

// The options of the entry's own format; the job keeps its defaults for the others.
void CopyFormatOptions(const ConversionOptions& options, CConversionJob& job) {
  const SheetOptions* sheet = options.format == kFormatXlsx  ? &options.excel
                              : options.format == kFormatCsv ? &options.csv
                                                             : nullptr;
  if (sheet) {
    job.sheetMethod = sheet->method;
    job.oneSheet = sheet->oneSheet;
    job.keepFormatting = sheet->keepFormatting;
    job.tablesOnly = sheet->tablesOnly;
  }
  if (options.format == kFormatTxt) job.showPageNumbers = options.showPageNumbers;
  if (options.format == kFormatEpub) {
    job.epubBlankLine = options.epubBlankLine;
    job.epubKeepImages = options.epubKeepImages;
    job.epubTablesAsImages = options.epubTablesAsImages;
  }
  // For other formats this stays 0, which the driver skips, keeping the resolution it already had.
  if (options.format == kFormatJpeg) job.imageDpi = options.imageDpi;
}

}  // namespace

bool BuildConversionJob(CFileEntry& entry, const WString& outputFolder, const WString& allPagesText,
                        CConversionJob& job) {
  job = CConversionJob();
  const ConversionOptions& options = entry.Options();
  OutputTarget target = MakeOutputTarget(outputFolder, entry.FileName(), options.format);
  // The entry gets its path only after the claim succeeds, so a false return leaves its old path
  // in place, while the job has already been reset.
  if (!ReserveOutputName(target, options.format)) return false;
  entry.SetOutputPath(target.path);
  job.outputPath = target.path;
  job.target = target;

  job.format = options.format;
  job.layoutMode = options.layoutMode;
  job.sourcePath = entry.SourcePath();
  job.title = OutputStem(entry.FileName());
  CopyFormatOptions(options, job);
  job.pages = ParsePageRange(entry.PageRange(), entry.PageCount(), allPagesText);
  if (entry.IsLocked()) {
    job.userPassword = entry.UserPassword();
    job.ownerPassword = entry.OwnerPassword();
  }
  job.autoDetect = options.autoDetect;
  job.row = entry.Number();
  // A JPEG job never runs OCR, even with the option switched on.
  const bool ocrPossible = options.format != kFormatJpeg;
  job.ocr = ocrPossible && options.ocr;
  job.ocrLanguage = OcrLanguageCode(options.ocrLanguage);
  job.fontOverride = options.fontOverride;
  job.pageSettings.reserve(job.pages.size());
  // Keeps pageSettings parallel to pages, since the driver pairs them by index: for pages {3, 5},
  // pageSettings[1] belongs to page 5.
  for (int page : job.pages) job.pageSettings.push_back(entry.Edits().Snapshot(page));
  return true;
}
