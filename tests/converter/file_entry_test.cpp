/*
 * Checks the state kept for one file to convert and the list that holds such entries. The entry
 * tests cover its display texts and its page edits, which are read by page number once
 * SetPageCount has fixed the range, and which hide while the entry is locked without a password.
 * The list tests hand numbered entries over with Append, then find, remove or renumber them, or
 * set options across all of them in one call. Numbers of pages and of rows both start at 1.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/file_entry.h"
#include "app/core/file_entry_list.h"
#include "app/core/output_format.h"
#include "model/page_area.h"

namespace {

// The number has to be set here because the list tests look entries up by it. The format matters
// too: an OCR setting for the whole list passes over a JPEG entry.
std::unique_ptr<CFileEntry> NewEntry(int number, OutputFormat format = kFormatDocx) {
  auto entry = std::make_unique<CFileEntry>();
  entry->SetNumber(number);
  entry->Options().format = format;
  return entry;
}

TEST(FileEntry, SizeText) {
  // Below 1024 the size is given in bytes, and a negative size reads as 0. KB is cut to a whole
  // number, so 2047 is still 1 KB, while MB has one decimal: 1572864 / 1048576 = 1.5. MB is the
  // largest unit, so 5 << 40 bytes become 5242880.0 MB.
  const std::pair<std::int64_t, std::u16string> cases[] = {
      {0, u"0 BYTE"},       {1023, u"1023 BYTE"},
      {1024, u"1 KB"},      {2047, u"1 KB"},
      {1572864, u"1.5 MB"}, {1048576, u"1.0 MB"},
      {-5, u"0 BYTE"},      {std::int64_t{5} << 40, u"5242880.0 MB"},
  };
  for (const auto& [bytes, text] : cases) {
    CFileEntry entry;
    entry.SetSizeText(bytes);
    EXPECT_EQ(entry.SizeText(), text) << bytes;
  }
}

TEST(FileEntry, ShortOutputName) {
  CFileEntry entry;
  entry.SetOutputPath(u"/out/abcdefghijklm.docx");  // 18 characters
  EXPECT_EQ(entry.OutputFileName(), u"abcdefghijklm.docx");
  EXPECT_EQ(entry.GetShortOutputName(), u"abcdefghijklm.docx");
  entry.SetOutputPath(u"/out/abcdefghijklmnopqrs.docx");
  // A name of 24 characters keeps its first 8 and last 10 around the dots; the 18 characters above
  // were short enough to stay whole.
  EXPECT_EQ(entry.GetShortOutputName(), u"abcdefgh...opqrs.docx");
  // A character outside the basic plane is never cut in half.
  entry.SetOutputPath(u"/out/abcdefg\U0001F600hijklmnopqrs.docx");
  // The emoji takes the 8th and 9th UTF-16 units, so keeping 8 would leave half of it. The head
  // ends after 7 instead.
  EXPECT_EQ(entry.GetShortOutputName(), u"abcdefg...opqrs.docx");
}

TEST(FileEntry, PageStateAndSnapshot) {
  CFileEntry entry(kTablesByBorders);
  // The method given to the constructor goes to both the Excel and the CSV options.
  EXPECT_EQ(entry.Options().excel.method, kTablesByBorders);
  EXPECT_EQ(entry.Options().csv.method, kTablesByBorders);
  entry.SetPageCount(3);
  EXPECT_EQ(entry.Edits().Areas(1).size(), 0u);
  EXPECT_TRUE(entry.Edits().AutoDetect(3));
  // Pages run from 1 to 3. A number outside that range reads as an untouched page, without
  // auto-detect or rotation, and is no error.
  EXPECT_FALSE(entry.Edits().AutoDetect(0));
  EXPECT_FALSE(entry.Edits().AutoDetect(4));
  EXPECT_EQ(entry.Edits().Rotation(-7), 0);
  entry.Edits().SetRotation(2, 90);
  auto owned = std::make_unique<CPageArea>();
  owned->page = 2;
  owned->kind = kAreaImage;
  // Kept because the move below empties `owned`; the address later proves that the snapshot holds
  // a copy of the area and not the area itself.
  const CPageArea* area = owned.get();
  entry.Edits().MutableAreas(2)->push_back(std::move(owned));
  PageSettings snapshot = entry.Edits().Snapshot(2);
  ASSERT_EQ(snapshot.areas.size(), 1u);
  EXPECT_NE(snapshot.areas[0].get(), area);
  EXPECT_EQ(snapshot.areas[0]->kind, kAreaImage);
  EXPECT_EQ(snapshot.rotation, 90);
  // Editing the entry afterwards leaves the snapshot alone.
  entry.Edits().ClearAreas();
  EXPECT_EQ(snapshot.areas[0]->page, 2);
  // A locked row without a password shows no page state.
  entry.SetLocked(true);
  EXPECT_EQ(entry.Edits().Rotation(2), 0);
  EXPECT_FALSE(entry.Edits().AutoDetect(1));
  // The entry is still locked, but a password is enough to show its edits again. The 90 was
  // hidden, not lost.
  entry.SetPasswords(u"pw", u"");
  EXPECT_EQ(entry.Edits().Rotation(2), 90);
}

TEST(FileEntry, AHugePageCountStoresNothingPerPage) {
  CFileEntry entry;
  // Close to the top of a 32-bit int, so an entry that stored something for each page would need
  // gigabytes here.
  entry.SetPageCount(2000000000);
  EXPECT_EQ(entry.PageCount(), 2000000000);
  EXPECT_TRUE(entry.Edits().AutoDetect(2000000000));
  EXPECT_FALSE(entry.Edits().AutoDetect(2000000001));
  entry.Edits().SetRotation(1999999999, 180);
  EXPECT_EQ(entry.Edits().Rotation(1999999999), 180);
  EXPECT_EQ(entry.Edits().Rotation(1), 0);
  EXPECT_NE(entry.Edits().MutableAreas(2000000000), nullptr);
  // Past the last page there is no list to edit, so callers get null and must check for it.
  EXPECT_EQ(entry.Edits().MutableAreas(2000000001), nullptr);
  entry.SetPageCount(3);  // only the first count counts
  EXPECT_EQ(entry.PageCount(), 2000000000);
}

TEST(FileEntry, OcrLanguageCodes) {
  EXPECT_STREQ(OcrLanguageCode(0), "nld");
  EXPECT_STREQ(OcrLanguageCode(1), "eng");
  EXPECT_STREQ(OcrLanguageCode(9), "swe");
  // An index outside the table, on either side, falls back to English.
  EXPECT_STREQ(OcrLanguageCode(10), "eng");
  EXPECT_STREQ(OcrLanguageCode(-1), "eng");
}

TEST(FileEntryList, FindRemoveRenumber) {
  CFileEntryList list;
  EXPECT_EQ(list.FindByNumber(1), nullptr);
  for (int i = 1; i <= 3; ++i) list.Append(NewEntry(i));
  CFileEntry* third = list.FindByNumber(3);
  EXPECT_EQ(list.FindByNumber(0), nullptr);
  EXPECT_EQ(list.FindByNumber(4), nullptr);
  // Numbers that no entry has are ignored, so the count stays 3.
  list.Remove(0);
  list.Remove(4);
  EXPECT_EQ(list.Count(), 3);
  list.Remove(2);
  list.Renumber();
  EXPECT_EQ(list.Count(), 2);
  // Removing 2 leaves a gap that Renumber closes: entry 3 becomes 2 and is still the same object,
  // so pointers to the remaining entries hold.
  EXPECT_EQ(list.FindByNumber(2), third);
  EXPECT_EQ(third->Number(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.Remove(1);
}

TEST(FileEntryList, ApplyToAll) {
  CFileEntryList list;
  list.Append(NewEntry(1, kFormatDocx));
  list.Append(NewEntry(2, kFormatJpeg));
  list.SetOcrForAll(true, 3);
  EXPECT_TRUE(list.FindByNumber(1)->Options().ocr);
  EXPECT_EQ(list.FindByNumber(1)->Options().ocrLanguage, 3);
  // The JPEG entry is skipped as a whole: its language stays 1 as well, not just its OCR switch.
  EXPECT_FALSE(list.FindByNumber(2)->Options().ocr);
  EXPECT_EQ(list.FindByNumber(2)->Options().ocrLanguage, 1);
  SheetOptions options{kTablesByBorders, true, false, true};
  list.SetExcelOptionsForAll(options);
  list.SetImageDpiForAll(300);
  list.SetEpubOptionsForAll(false, true, false);
  list.SetPageNumbersForAll(true);
  list.ForEach([](CFileEntry& entry) {
    EXPECT_EQ(entry.Options().excel.method, 1);
    EXPECT_TRUE(entry.Options().excel.tablesOnly);
    // Excel options must not spill over into the CSV ones, which keep the method they started
    // with.
    EXPECT_EQ(entry.Options().csv.method, 2);
    EXPECT_EQ(entry.Options().imageDpi, 300);
    EXPECT_FALSE(entry.Options().epubBlankLine);
    EXPECT_TRUE(entry.Options().showPageNumbers);
  });
}

}  // namespace
