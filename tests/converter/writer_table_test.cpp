// The writer table and what a writer is told of its job.
#include <gtest/gtest.h>

#include "app/core/output_writer.h"
#include "writers/xlsx/grid_sheet_export.h"
#include "writers/xlsx/table_sheet_export.h"

TEST(WriterTable, BuiltFormatsGetTheirWriter) {
  for (OutputFormat format : {kFormatDocx, kFormatTxt, kFormatPptx, kFormatJpeg}) {
    SCOPED_TRACE(format);
    CConversionJob job;
    job.format = format;
    EXPECT_NE(MakeOutputWriter(job), nullptr);
    EXPECT_FALSE(WriterReadsTextGrid(job));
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
    EXPECT_TRUE(WriterReadsTextGrid(job));
    job.sheetMethod = kTablesByBorders;
    EXPECT_NE(dynamic_cast<CTableSheetExport*>(MakeOutputWriter(job).get()), nullptr);
    EXPECT_FALSE(WriterReadsTextGrid(job));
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
