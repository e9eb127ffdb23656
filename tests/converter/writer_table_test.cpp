// The writer table and what a writer is told of its job.
#include <gtest/gtest.h>

#include <optional>

#include "app/core/writer_table.h"
#include "foundation/measure.h"
#include "writers/xlsx/grid_sheet_export.h"
#include "writers/xlsx/table_sheet_export.h"

TEST(WriterTable, BuiltFormatsGetTheirWriter) {
  for (OutputFormat format : {kFormatDocx, kFormatTxt, kFormatPptx, kFormatJpeg}) {
    SCOPED_TRACE(format);
    CConversionJob job;
    job.format = format;
    EXPECT_NE(MakeOutputWriter(job), nullptr);
    EXPECT_FALSE(MakeOutputProfile(job).sheetTextGrid);
    job.ocr = true;
    // Recognised pages go to the Word, text and slide writers; picture outputs never run OCR.
    if (format == kFormatJpeg) {
      EXPECT_EQ(MakeOutputWriter(job), nullptr);
    } else {
      EXPECT_NE(MakeOutputWriter(job), nullptr);
    }
  }
}

TEST(WriterTable, SheetsHaveAWriterForEachDetectionMethod) {
  for (OutputFormat format : {kFormatXlsx, kFormatCsv}) {
    SCOPED_TRACE(format);
    CConversionJob job;
    job.format = format;
    job.sheetMethod = kTablesByDataStructure;
    EXPECT_NE(dynamic_cast<CGridSheetExport*>(MakeOutputWriter(job).get()), nullptr);
    // Only that writer needs each page's cell grid built before it.
    EXPECT_TRUE(MakeOutputProfile(job).sheetTextGrid);
    job.sheetMethod = kTablesByBorders;
    EXPECT_NE(dynamic_cast<CTableSheetExport*>(MakeOutputWriter(job).get()), nullptr);
    EXPECT_FALSE(MakeOutputProfile(job).sheetTextGrid);
    job.sheetMethod = static_cast<TableMethod>(0);
    EXPECT_EQ(MakeOutputWriter(job), nullptr);
    job.sheetMethod = kTablesByBorders;
    job.ocr = true;
    EXPECT_NE(MakeOutputWriter(job), nullptr);  // recognised pages too
  }
}

TEST(WriterTable, WriterJobCarriesPagesFoldersAndTheMeasuringFunction) {
  CConversionJob job;
  job.format = kFormatTxt;
  job.pages = {3, 5, 9};
  job.showPageNumbers = true;
  const WriterFolders folders{u"/opt/brevik", u"/tmp/brevik-x"};
  const WriterJob writerJob = MakeWriterJob(job, folders, u"/home/u/out.txt", 3);
  EXPECT_EQ(writerJob.outputPath, u"/home/u/out.txt");
  EXPECT_EQ(writerJob.pageCount, 3);
  EXPECT_EQ(writerJob.pdfPages, (std::vector<int>{3, 5, 9}));
  EXPECT_TRUE(writerJob.showPageNumbers);
  EXPECT_EQ(writerJob.programFolder, u"/opt/brevik");
  EXPECT_EQ(writerJob.tempFolder, u"/tmp/brevik-x");
  // Text boxes and OCR spaces are sized by measuring: a writer job without it would size them
  // all as empty.
  ASSERT_NE(writerJob.measure, nullptr);
}

// What each format's writer asks of the passes: the flow its pages get, whether pictures are cut
// out of the page render, how recognised text comes back and how text is measured.
TEST(WriterTable, EachFormatHasItsOutputProfile) {
  struct Case {
    OutputFormat format;
    FlowTarget flow;
    bool tablePasses;
    bool cropsPictures;
    std::optional<OcrResultForm> ocrResult;
    LineHeightRule lineHeights;
  } cases[] = {
      {kFormatDocx, FlowTarget::kWord, true, true, OcrResultForm::kPositioned,
       LineHeightRule::kFontMetrics},
      {kFormatRtf, FlowTarget::kWord, true, true, OcrResultForm::kPositioned,
       LineHeightRule::kFontMetrics},
      {kFormatDoc, FlowTarget::kWord, true, true, OcrResultForm::kPositioned,
       LineHeightRule::kFontMetrics},
      {kFormatPptx, FlowTarget::kSlide, true, true, OcrResultForm::kPositioned,
       LineHeightRule::kFixedMultipleOfSize},
      {kFormatXlsx, FlowTarget::kSheet, true, false, OcrResultForm::kPositioned,
       LineHeightRule::kFontMetrics},
      {kFormatCsv, FlowTarget::kSheet, true, false, OcrResultForm::kPositioned,
       LineHeightRule::kFontMetrics},
      {kFormatTxt, FlowTarget::kPlainText, false, false, OcrResultForm::kTextOnly,
       LineHeightRule::kFontMetrics},
      {kFormatEpub, FlowTarget::kBook, false, true, OcrResultForm::kParagraphs,
       LineHeightRule::kFontMetrics},
      {kFormatJpeg, FlowTarget::kNone, false, true, std::nullopt, LineHeightRule::kFontMetrics},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const OutputProfile profile = OutputProfileOfFormat(c.format);
    EXPECT_EQ(profile.flowTarget, c.flow);
    EXPECT_EQ(profile.tablePasses, c.tablePasses);
    EXPECT_EQ(profile.cropsPictures, c.cropsPictures);
    EXPECT_EQ(profile.ocrResult, c.ocrResult);
    EXPECT_EQ(profile.lineHeights, c.lineHeights);
    // Only pictures of pages skip the page's text; only books keep their pictures as files.
    EXPECT_EQ(profile.pagePictures, c.format == kFormatJpeg);
    EXPECT_EQ(profile.picturesToFiles, c.format == kFormatEpub);
    EXPECT_EQ(profile.firstPageCover, c.format == kFormatEpub);
  }
}

// A book's own picture choices reach its profile; the same choices mean nothing to other formats.
TEST(WriterTable, BookChoicesShapeItsProfile) {
  CConversionJob job;
  job.format = kFormatEpub;
  EXPECT_EQ(MakeOutputProfile(job).placedPictures, PlacedPictures::kLeaveOut);
  EXPECT_FALSE(MakeOutputProfile(job).tablesAsPictures);
  job.epubKeepImages = true;
  job.epubTablesAsImages = true;
  EXPECT_EQ(MakeOutputProfile(job).placedPictures, PlacedPictures::kKeepAsPlaced);
  EXPECT_TRUE(MakeOutputProfile(job).tablesAsPictures);
  job.format = kFormatDocx;
  EXPECT_EQ(MakeOutputProfile(job).placedPictures, PlacedPictures::kExtract);
  EXPECT_FALSE(MakeOutputProfile(job).tablesAsPictures);
}

// The writer measures with its output's line-height rule: slides with fixed line heights.
TEST(WriterTable, WriterJobMeasuresWithTheOutputsLineHeights) {
  const WriterFolders folders{u"/opt/brevik", u"/tmp/brevik-x"};
  CConversionJob job;
  job.format = kFormatPptx;
  EXPECT_EQ(MakeWriterJob(job, folders, u"/home/u/out.pptx", 1).measure,
            &MeasureTextWithFixedLineHeights);
  job.format = kFormatDocx;
  EXPECT_EQ(MakeWriterJob(job, folders, u"/home/u/out.docx", 1).measure, &MeasureText);
}
