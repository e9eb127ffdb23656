/*
 * Checks the reading of page range text and the table of output formats. IsValidPageRange and
 * ParsePageRange get the same inputs because they must agree: accepted text gives the pages in
 * rising order, refused text an empty list. An empty list alone does not mean refusal, since empty
 * text for a document of 0 pages is valid. NormalizePageRangeText comes before both, as they
 * refuse blanks themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/format_names.h"
#include "app/core/page_range.h"

namespace {

struct RangeCase {
  std::u16string text;
  int pageCount;
  bool valid;
  std::vector<int> pages;  // expected ParsePageRange result
};

TEST(PageRange, ValidityAndPagesAgree) {
  // Numbers must rise strictly from left to right, across commas and dashes alike, so 1,3-5,19
  // passes while 3,2 and 2-2 fail. A page past the end refuses the whole text and is not clamped.
  // The numbers with dozens of digits must not wrap round into the valid range, even where the
  // page count is the largest int.
  const RangeCase cases[] = {
      {u"", 3, true, {1, 2, 3}},
      {u"All Pages", 2, true, {1, 2}},
      {u"1,3-5,19", 20, true, {1, 3, 4, 5, 19}},
      {u"2-4", 10, true, {2, 3, 4}},
      {u"1-3,5", 5, true, {1, 2, 3, 5}},
      {u"5", 5, true, {5}},
      {u"3,2", 5, false, {}},
      {u"6", 5, false, {}},
      {u"0", 5, false, {}},
      {u"4-2", 5, false, {}},  // reversed
      {u"2-2", 5, false, {}},  // numbers must increase
      {u"1-3-5", 5, false, {}},
      {u",1", 5, false, {}},
      {u"1,", 5, false, {}},
      {u"1,,2", 5, false, {}},
      {u"-", 5, false, {}},
      {u"1 2", 5, false, {}},
      {u"a", 5, false, {}},
      {u"1;2", 5, false, {}},
      {u"\uFF11", 5, false, {}},  // full-width digit
      {u"1", 0, false, {}},
      {u"", 0, true, {}},
      {u"1-99999999999999999999999999", 5, false, {}},
      {u"99999999999999999999999999999", 2147483647, false, {}},
      {u"1-2147483647", 100, false, {}},
  };
  for (const RangeCase& c : cases) {
    // Each UTF-16 unit is narrowed to a char, which garbles the full-width digit, but this text
    // only labels a failure.
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(IsValidPageRange(c.text, c.pageCount), c.valid);
    EXPECT_EQ(ParsePageRange(c.text, c.pageCount), c.pages);
  }
}

TEST(PageRange, HugeDocumentRangeStaysBoundedByPageCount) {
  // A range over every page of a large document lists each page once, no more.
  const std::vector<int> pages = ParsePageRange(u"1-100000", 100000);
  ASSERT_EQ(pages.size(), 100000u);
  EXPECT_EQ(pages.front(), 1);
  EXPECT_EQ(pages.back(), 100000);
}

TEST(PageRange, LongGarbageIsRefusedQuickly) {
  std::u16string text(1 << 20, u'9');
  EXPECT_FALSE(IsValidPageRange(text, 10));
  EXPECT_TRUE(ParsePageRange(text, 10).empty());
  std::u16string commas;
  // Refused at the second 1 already, which does not rise above the first.
  for (int i = 0; i < 100000; ++i) commas += u"1,";
  EXPECT_TRUE(ParsePageRange(commas, 10).empty());
}

TEST(PageRange, NormalizingDropsBlanksAndFullWidthCommas) {
  // The ideographic space U+3000 is dropped like an ordinary blank, while the full-width comma
  // U+FF0C turns into a plain one.
  EXPECT_EQ(NormalizePageRangeText(u" 1, 3 -5\uFF0C7\u3000"), u"1,3-5,7");
  EXPECT_TRUE(IsValidPageRange(NormalizePageRangeText(u"1\uFF0C 2"), 2));
}

TEST(PageRange, LocalisedAllPagesText) {
  EXPECT_TRUE(IsValidPageRange(u"Toutes les pages", 3, u"Toutes les pages"));
  EXPECT_EQ(ParsePageRange(u"Toutes les pages", 3, u"Toutes les pages"),
            (std::vector<int>{1, 2, 3}));
  // The localised text replaces the English one and is not accepted beside it.
  EXPECT_FALSE(IsValidPageRange(u"All Pages", 3, u"Toutes les pages"));
}

TEST(OutputFormat, WordsExtensionsAndFolders) {
  struct Row {
    int code;
    std::u16string word, ext;
    bool folder;
  };
  // An empty extension has two meanings: a folder output (4 and 8) or an unknown code (7, 0, 11,
  // -1). The folder flag tells them apart.
  const Row rows[] = {
      {1, u"docx", u".docx", false}, {2, u"pptx", u".pptx", false}, {3, u"xlsx", u".xlsx", false},
      {4, u"csv", u"", true},        {5, u"txt", u".txt", false},   {6, u"epub", u".epub", false},
      {7, u"", u"", false},          {8, u"image", u"", true},      {9, u"rtf", u".rtf", false},
      {10, u"doc", u".doc", false},  {0, u"", u"", false},          {11, u"", u"", false},
      {-1, u"", u"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(GetFormatName(row.code), row.word);
    EXPECT_EQ(GetOutputExtension(row.code), row.ext);
    EXPECT_EQ(IsFolderOutput(row.code), row.folder);
  }
  // Words are matched by exact case, so "DOCX" is refused. "jpeg" is accepted although no row
  // above has it as its word, so the two directions are not exact inverses.
  EXPECT_EQ(FormatFromWord("jpeg"), kFormatJpeg);
  EXPECT_EQ(FormatFromWord("doc"), kFormatDoc);
  EXPECT_FALSE(FormatFromWord("html").has_value());
  EXPECT_FALSE(FormatFromWord("DOCX").has_value());
}

}  // namespace
