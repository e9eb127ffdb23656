// The writer table: which writer object serves which format, what each format's writer needs of
// the passes (its output profile), and the job as writers see it.
#include "app/core/writer_table.h"

#include "writers/docx/docx_writer.h"
#include "writers/epub/epub_writer.h"
#include "writers/pictures/page_pictures_writer.h"
#include "writers/pptx/pptx_writer.h"
#include "writers/rtf/rtf_writer.h"
#include "writers/text/text_writer.h"
#include "writers/xlsx/grid_sheet_export.h"
#include "writers/xlsx/table_sheet_export.h"

namespace {

// The table path's options as the driver passes them: lines of a cell joined by line breaks, no
// spaces before a line's first word, cells aligned left.
TableSheetOptions TableSheetOptionsOf(const CConversionJob& job) {
  TableSheetOptions options;
  options.fileKind =
      job.format == kFormatXlsx ? SheetFileKind::kWorkbook : SheetFileKind::kCsvFolder;
  options.oneSheet = job.oneSheet;
  options.keepFormatting = job.keepFormatting;
  options.allContent = !job.tablesOnly;
  return options;
}

}  // namespace

bool IsWriterBuilt(OutputFormat format, bool ocr, TableMethod sheetMethod) {
  switch (format) {
    case kFormatDocx:
    case kFormatTxt:
    case kFormatRtf:
    case kFormatDoc:
    case kFormatPptx: return true;
    case kFormatEpub: return true;
    // Pictures take pages as they are.
    case kFormatJpeg: return !ocr;
    case kFormatXlsx:
    case kFormatCsv:
      return sheetMethod == kTablesByBorders || sheetMethod == kTablesByDataStructure;
    default: return false;
  }
}

std::unique_ptr<OutputWriter> MakeOutputWriter(const CConversionJob& job) {
  if (!IsWriterBuilt(job.format, job.ocr, job.sheetMethod)) return nullptr;
  switch (job.format) {
    case kFormatDocx: return std::make_unique<CDocxWriter>();
    case kFormatTxt: return std::make_unique<CTextWriter>();
    case kFormatJpeg: return std::make_unique<CPagePicturesWriter>();
    case kFormatEpub: return std::make_unique<CEpubWriter>();
    case kFormatXlsx:
    case kFormatCsv:
      if (job.sheetMethod == kTablesByDataStructure) {
        return std::make_unique<CGridSheetExport>(TableSheetOptionsOf(job));
      }
      return std::make_unique<CTableSheetExport>(TableSheetOptionsOf(job));
    // A .doc output is the same RTF text under the .doc name.
    case kFormatRtf:
    case kFormatDoc:
      return std::make_unique<CRtfWriter>(job.ocr ? RtfPageSource::kRecognised
                                                  : RtfPageSource::kText);
    case kFormatPptx: return std::make_unique<CPptxWriter>();
    default: return nullptr;
  }
}

OutputProfile OutputProfileOfFormat(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatDoc:
      return {.flowTarget = FlowTarget::kWord,
              .tablePasses = true,
              .resetsPictureRecordOnFirstPage = true,
              .ocrResult = OcrResultForm::kPositioned,
              .ocrSetsWordFonts = true,
              .ocrBuildsMarkedTables = true};
    case kFormatRtf:
      return {.flowTarget = FlowTarget::kWord,
              .tablePasses = true,
              .ocrResult = OcrResultForm::kPositioned,
              .ocrSetsWordFonts = true,
              .ocrBuildsMarkedTables = true};
    // Slides set lines 1.2 times their size apart whatever the font, and flow recognised text
    // by its size.
    case kFormatPptx:
      return {.flowTarget = FlowTarget::kSlide,
              .tablePasses = true,
              .resetsPictureRecordOnFirstPage = true,
              .ocrResult = OcrResultForm::kPositioned,
              .ocrSetsWordFonts = true,
              .ocrFitsWordSizes = true,
              .ocrBuildsMarkedTables = true,
              .lineHeights = LineHeightRule::kFixedMultipleOfSize};
    // Sheets carry no pictures: nothing is cut out of the page render.
    case kFormatXlsx:
    case kFormatCsv:
      return {.flowTarget = FlowTarget::kSheet,
              .tablePasses = true,
              .cropsPictures = false,
              .resetsPictureRecordOnFirstPage = format == kFormatXlsx,
              .ocrResult = OcrResultForm::kPositioned,
              .ocrBuildsMarkedTables = true};
    case kFormatTxt:
      return {.flowTarget = FlowTarget::kPlainText,
              .cropsPictures = false,
              .ocrResult = OcrResultForm::kTextOnly};
    // A book keeps its pictures as files of its own, with the first page as its cover; placed
    // pictures and table pictures are the job's choice.
    case kFormatEpub:
      return {.flowTarget = FlowTarget::kBook,
              .placedPictures = PlacedPictures::kLeaveOut,
              .picturesToFiles = true,
              .firstPageCover = true,
              .resetsPictureRecordOnFirstPage = true,
              .ocrResult = OcrResultForm::kParagraphs,
              .ocrSetsWordFonts = true};
    case kFormatJpeg: return {.pagePictures = true, .blankPictureStandsIn = true};
  }
  return {};
}

OutputProfile MakeOutputProfile(const CConversionJob& job) {
  OutputProfile profile = OutputProfileOfFormat(job.format);
  if (job.format == kFormatEpub) {
    if (job.epubKeepImages) profile.placedPictures = PlacedPictures::kKeepAsPlaced;
    profile.tablesAsPictures = job.epubTablesAsImages;
  }
  profile.sheetTextGrid = (job.format == kFormatXlsx || job.format == kFormatCsv) &&
                          job.sheetMethod == kTablesByDataStructure;
  return profile;
}

WriterJob MakeWriterJob(const CConversionJob& job, const WriterFolders& folders,
                        const WString& outputPath, int pageCount) {
  WriterJob writerJob;
  writerJob.outputPath = outputPath;
  writerJob.pageCount = pageCount;
  writerJob.pdfPages = job.pages;
  writerJob.showPageNumbers = job.showPageNumbers;
  writerJob.title = job.title;
  writerJob.blankLineAfterParagraph = job.epubBlankLine;
  writerJob.programFolder = folders.programFolder;
  writerJob.tempFolder = folders.tempFolder;
  writerJob.measure = MeasureTextFor(MakeOutputProfile(job).lineHeights);
  writerJob.ocr = job.ocr;
  return writerJob;
}
