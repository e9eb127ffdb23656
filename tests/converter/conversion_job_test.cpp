/*
 * Exercises BuildConversionJob, which turns a file entry, an output folder and the label meaning
 * "all pages" into a self-contained CConversionJob. Each test fills an entry through one shared
 * helper, adjusts it, builds the job and compares the job's fields with the entry. A successful
 * build also records the chosen output path in the entry, while a failed one leaves that path
 * empty.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/conversion_job.h"
#include "app/core/format_names.h"
#include "foundation/text.h"
#include "model/page_area.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Fills the caller's own entry and returns the same reference, so tests can go on changing
// options, range or edits before they build.
CFileEntry& Entry(CFileEntry& entry, OutputFormat format) {
  entry.SetSourcePath(u"/in/Report.PDF");
  entry.SetNumber(3);
  entry.Options().format = format;
  entry.SetPageCount(5);
  return entry;
}

TEST(ConversionJob, OptionsComeFromTheEntryByFormat) {
  TempDir out;
  const WString folder = Utf8ToWide(out.str());
  struct Case {
    OutputFormat format;
    TableMethod sheetMethod;  // the job's default for formats without sheets
    bool showPageNumbers;
    bool epubBlankLine;
    int imageDpi;
    bool ocr;
  };
  // The loop gives every entry the same options, so a false, a 0 or the default method here means
  // the job must ignore that option for the format. JPEG, for example, takes the 150 dpi but drops
  // OCR, though the entry asks for both.
  const Case cases[] = {
      {kFormatDocx, kTablesByDataStructure, false, false, 0, true},
      {kFormatXlsx, kTablesByBorders, false, false, 0, true},
      {kFormatCsv, kTablesByDataStructure, false, false, 0, true},
      {kFormatTxt, kTablesByDataStructure, true, false, 0, true},
      {kFormatEpub, kTablesByDataStructure, false, true, 0, true},
      {kFormatJpeg, kTablesByDataStructure, false, false, 150, false},
      {kFormatRtf, kTablesByDataStructure, false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    CFileEntry entry;
    Entry(entry, c.format);
    // The two sheet formats get different methods, so an XLSX job that read the CSV setting would
    // fail.
    entry.Options().excel.method = kTablesByBorders;
    entry.Options().csv.method = kTablesByDataStructure;
    entry.Options().showPageNumbers = true;
    entry.Options().imageDpi = 150;
    entry.Options().ocr = true;
    entry.Options().ocrLanguage = 3;
    CConversionJob job;
    ASSERT_TRUE(BuildConversionJob(entry, folder, u"All Pages", job));
    EXPECT_EQ(job.format, c.format);
    EXPECT_EQ(job.row, 3);
    EXPECT_EQ(job.title, u"Report");
    EXPECT_EQ(job.sheetMethod, c.sheetMethod);
    EXPECT_EQ(job.showPageNumbers, c.showPageNumbers);
    EXPECT_EQ(job.epubBlankLine, c.epubBlankLine);
    EXPECT_EQ(job.imageDpi, c.imageDpi);
    EXPECT_EQ(job.ocr, c.ocr);
    EXPECT_EQ(job.ocrLanguage, "deu");
    EXPECT_EQ(job.outputPath, entry.OutputPath());
    EXPECT_EQ(job.pages, (std::vector<int>{1, 2, 3, 4, 5}));
    // Nothing is made under the name before the output is complete.
    EXPECT_FALSE(fs::exists(WideToUtf8(job.outputPath)));
  }
}

TEST(ConversionJob, PasswordsOnlyForLockedEntriesAndPagesFromTheRange) {
  TempDir out;
  CFileEntry entry;
  Entry(entry, kFormatDocx);
  entry.SetPasswords(u"pw", u"pw");
  entry.SetPageRange(u"Toutes");
  CConversionJob job;
  ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(out.str()), u"Toutes", job));
  EXPECT_TRUE(job.userPassword.empty());
  EXPECT_EQ(job.pages.size(), 5u);
  // The same job object is built again: its five pages must be replaced by 2, 4 and 5, not added
  // to.
  entry.SetLocked(true);
  entry.SetPageRange(u"2,4-5");
  ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(out.str()), u"Toutes", job));
  EXPECT_EQ(job.userPassword, u"pw");
  EXPECT_EQ(job.ownerPassword, u"pw");
  EXPECT_EQ(job.pages, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(job.pageSettings.size(), 3u);
}

TEST(ConversionJob, SnapshotIsTakenPerSelectedPage) {
  TempDir out;
  CFileEntry entry;
  Entry(entry, kFormatDocx);
  entry.SetPageRange(u"2,4");
  // Edits are keyed by page number, but pageSettings follows the selection: with "2,4", page 4 is
  // at index 1.
  entry.Edits().SetRotation(4, 270);
  entry.Edits().SetAutoDetect(2, false);
  auto area = std::make_unique<CPageArea>();
  area->page = 4;
  entry.Edits().MutableAreas(4)->push_back(std::move(area));
  CConversionJob job;
  ASSERT_TRUE(BuildConversionJob(entry, Utf8ToWide(out.str()), u"All Pages", job));
  ASSERT_EQ(job.pageSettings.size(), 2u);
  EXPECT_FALSE(job.pageSettings[0].autoDetect);
  EXPECT_TRUE(job.pageSettings[0].areas.empty());
  EXPECT_EQ(job.pageSettings[1].rotation, 270);
  EXPECT_TRUE(job.pageSettings[1].autoDetect);
  ASSERT_EQ(job.pageSettings[1].areas.size(), 1u);
  // The user edits the entry while the job waits: the job keeps its copy.
  entry.Edits().ClearAreas();
  entry.Edits().SetRotation(4, 0);
  EXPECT_EQ(job.pageSettings[1].areas[0]->page, 4);
  EXPECT_EQ(job.pageSettings[1].rotation, 270);
}

TEST(ConversionJob, NoNameNoJob) {
  CFileEntry entry;
  Entry(entry, kFormatCsv);
  CConversionJob job;
  // With no such folder, no output name can be settled, so the build returns false.
  EXPECT_FALSE(BuildConversionJob(entry, u"/nonexistent/folder", u"All Pages", job));
  EXPECT_TRUE(entry.OutputPath().empty());
}

}  // namespace
