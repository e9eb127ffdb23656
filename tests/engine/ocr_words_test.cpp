// The page model built from recognised words, the OCR face with their recognised sizes, and the
// engine's own handling of missing language data and unreadable pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/ocr/ocr_engine.h"
#include "engine/ocr/ocr_words.h"
#include "foundation/text.h"
#include "layout/flow/page_flow.h"
#include "layout/flow/reading_direction.h"
#include "model/run_joining.h"
#include "support/page_words.h"
#include "test_profiles.h"

namespace {

using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

OcrWordRecord Word(const std::string& text, int left, int top, int right, int bottom,
                   bool lineStart, bool lineEnd) {
  OcrWordRecord r;
  r.text = text;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  r.pointSize = 11;
  r.lineStart = lineStart;
  r.lineEnd = lineEnd;
  return r;
}

const CTextLine& OnlyLine(const nsPDFData::CTextBase* block) {
  const auto* b = nsPDFData::AsLine(block);
  const auto* paragraph = nsPDFData::AsLine(b->children.front());
  return *nsPDFData::AsLine(paragraph->children.front());
}

// The line counts of the plain-text paragraphs of one recogniser block of two paragraphs, the
// second starting at word `second`.
std::vector<std::size_t> PlainTextLineCounts(std::vector<OcrWordRecord> words, std::size_t second) {
  words.front().blockStart = words.front().paragraphStart = true;
  words[second - 1].paragraphEnd = true;
  words[second].paragraphStart = true;
  words.back().paragraphEnd = words.back().blockEnd = true;
  CTextPage page;
  CollectOcrText(words, page);
  std::vector<std::size_t> counts;
  for (const auto* paragraph : nsPDFData::AsLine(page.blocks.front())->children)
    counts.push_back(nsPDFData::AsLine(paragraph)->children.size());
  return counts;
}

}  // namespace

TEST(OcrWords, SizesAreTheRecognisedPointsWithAFloor) {
  const struct { int pointSize, size; } cases[] = {{4, 5}, {5, 5}, {11, 11}, {0, 5}, {48, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointSize);
    EXPECT_EQ(OcrWordSize(c.pointSize), c.size);
  }
}

TEST(OcrWords, APictureRenderedSmallerGivesBoxesInPointsAndKeepsSizes) {
  CTextPage page;
  CollectOcrLayout({Word("Large", 40, 80, 200, 120, true, true)}, page, 2);
  const auto* word = nsPDFData::AsWord(OnlyLine(page.blocks.front()).words.front());
  EXPECT_FLOAT_EQ(word->rect.x, 20);
  EXPECT_FLOAT_EQ(word->rect.width, 80);
  EXPECT_FLOAT_EQ(word->format.size, 11);
}

TEST(OcrWords, EachLineBecomesABlockOfItsOwnInPoints) {
  CTextPage page;
  CollectOcrLayout(
      {Word("Hello", 40, 80, 200, 120, true, false), Word("  ", 210, 80, 220, 120, false, false),
       Word("world", 240, 84, 400, 140, false, true), Word("Next", 40, 200, 160, 240, true, true)},
      page);
  ASSERT_EQ(page.blocks.size(), 2u);
  const CTextLine& first = OnlyLine(page.blocks.front());
  ASSERT_EQ(first.words.size(), 2u);  // the blank word is dropped
  const auto* hello = nsPDFData::AsWord(first.words.front());
  EXPECT_EQ(hello->text, u"Hello");
  EXPECT_FLOAT_EQ(hello->rect.x, 10);
  EXPECT_FLOAT_EQ(hello->rect.width, 40);
  EXPECT_FLOAT_EQ(hello->format.size, 11);
  // Without a font name from the recogniser every word is set in the default face.
  EXPECT_EQ(hello->format.fontName, kOcrDefaultFont);
  EXPECT_EQ(nsPDFData::AsWord(first.words.back())->itemNo, 1);
  // The line's height is its tallest word's, its top the highest top.
  EXPECT_FLOAT_EQ(first.rect.y, 20);
  EXPECT_FLOAT_EQ(first.rect.height, 14);
  EXPECT_FLOAT_EQ(first.rect.width, 90);
  EXPECT_FLOAT_EQ(page.blocks.front()->rect.height, 14);
}

TEST(OcrWords, AnOutsizedFirstWordFloatsAsADropCap) {
  CTextPage page;
  CollectOcrLayout(
      {Word("T", 40, 80, 120, 250, true, false), Word("he", 130, 80, 180, 120, false, false),
       Word("end", 190, 80, 260, 120, false, true)},
      page);
  ASSERT_EQ(page.floatItems.size(), 1u);
  const auto* cap = nsPDFData::AsLine(page.floatItems.front()->object.get());
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(nsPDFData::AsWord(cap->words.front())->text, u"T");
  EXPECT_FLOAT_EQ(page.floatItems.front()->rect.height, 42.5f);
  ASSERT_EQ(page.blocks.size(), 1u);
  EXPECT_EQ(OnlyLine(page.blocks.front()).words.size(), 2u);
}

TEST(OcrWords, PlainTextKeepsTheRecognisersParagraphs) {
  std::vector<OcrWordRecord> words = {
      Word("One", 0, 0, 10, 10, true, false), Word("two", 20, 0, 30, 10, false, true),
      Word(" ", 0, 20, 10, 30, true, true), Word("Three", 0, 40, 10, 50, true, true)};
  words[0].blockStart = words[0].paragraphStart = true;
  words[2].paragraphEnd = true;  // a paragraph whose only line is blank disappears
  words[3].paragraphStart = true;
  words[3].paragraphEnd = words[3].blockEnd = true;
  words[1].paragraphEnd = true;
  words[2].paragraphStart = true;
  CTextPage page;
  CollectOcrText(words, page);
  ASSERT_EQ(page.blocks.size(), 1u);
  const auto* block = nsPDFData::AsLine(page.blocks.front());
  ASSERT_EQ(block->children.size(), 2u);
  const auto* first = nsPDFData::AsLine(block->children.front());
  const auto* line = nsPDFData::AsLine(first->children.front());
  EXPECT_EQ(line->words.size(), 2u);
  EXPECT_FLOAT_EQ(line->words.front()->rect.width, 0);  // text only
}

TEST(OcrWords, AParagraphTheRecogniserRanIntoTheOneBeforeStartsWhereALineEndedShort) {
  // One recogniser paragraph: a heading set out to the left, two full lines of text and a short
  // last line. "text" would have fitted after the heading: the body starts a paragraph of its
  // own, in plain text and in a book's paragraphs; "more" and "end." would not have fitted after
  // the full lines, which stay one paragraph.
  std::vector<OcrWordRecord> words = {
      Word("HEADING", 0, 0, 110, 20, true, true),   Word("text", 180, 30, 240, 50, true, false),
      Word("goes", 260, 30, 320, 50, false, false), Word("on", 340, 30, 500, 50, false, true),
      Word("more", 180, 60, 340, 80, true, false),  Word("words", 360, 60, 500, 80, false, true),
      Word("end.", 180, 90, 240, 110, true, true)};
  words[0].blockStart = words[0].paragraphStart = true;
  words.back().paragraphEnd = words.back().blockEnd = true;
  const auto lineCounts = [](const CTextPage& page, bool book) {
    const auto* block = nsPDFData::AsLine(page.blocks.front());
    const auto* holder = book ? nsPDFData::AsLine(block->children.front()) : block;
    std::vector<std::size_t> counts;
    for (const auto* paragraph : holder->children)
      counts.push_back(nsPDFData::AsLine(paragraph)->children.size());
    return counts;
  };
  CTextPage text;
  CollectOcrText(words, text);
  EXPECT_EQ(lineCounts(text, false), (std::vector<std::size_t>{1, 3}));
  CTextPage book;
  CollectOcrParagraphs(words, book, 2);
  EXPECT_EQ(lineCounts(book, true), (std::vector<std::size_t>{1, 3}));
}

TEST(OcrWords, RowsOfATableTheRecogniserReadAsOneParagraphStandApart) {
  // Two recogniser paragraphs of one block. The first is a table without rules, its rows reaching
  // further right than the text: a heading row and two rows whose wide gaps stand one over the
  // other; each row is a paragraph of its own. The second is prose on the text's measure, with
  // one wide blank in its first line only (stretched before a long word): it stays one paragraph,
  // its lines judged against the text's edge, not the table's.
  std::vector<OcrWordRecord> words = {Word("Code", 0, 0, 40, 10, true, false),
                                      Word("Count", 300, 0, 340, 10, false, true),
                                      Word("A1", 0, 20, 20, 30, true, false),
                                      Word("Stone", 100, 20, 140, 30, false, false),
                                      Word("5", 330, 20, 340, 30, false, true),
                                      Word("B2", 0, 40, 20, 50, true, false),
                                      Word("River", 100, 40, 140, 50, false, false),
                                      Word("12", 320, 40, 340, 50, false, true),
                                      Word("Some", 0, 80, 60, 90, true, false),
                                      Word("words", 100, 80, 160, 90, false, false),
                                      Word("stretched", 165, 80, 280, 90, false, true),
                                      Word("and", 0, 100, 20, 110, true, false),
                                      Word("more", 25, 100, 280, 110, false, true),
                                      Word("end.", 0, 120, 40, 130, true, true)};
  EXPECT_EQ(PlainTextLineCounts(words, 8), (std::vector<std::size_t>{1, 1, 1, 3}));
}

TEST(OcrWords, TotalsSetFlushRightStandApart) {
  // One recogniser paragraph of totals set flush right, each line ending in an amount, then one of
  // two justified lines that both happen to end in a year: the totals are a paragraph each, the
  // justified lines, flush on both sides, stay one.
  std::vector<OcrWordRecord> words = {Word("Subtotal", 200, 0, 260, 10, true, false),
                                      Word("512.60", 265, 0, 300, 10, false, true),
                                      Word("VAT", 215, 20, 240, 30, true, false),
                                      Word("102.52", 265, 20, 300, 30, false, true),
                                      Word("Total", 225, 40, 260, 50, true, false),
                                      Word("615.12", 265, 40, 300, 50, false, true),
                                      Word("Built", 0, 80, 250, 90, true, false),
                                      Word("2019", 265, 80, 300, 90, false, true),
                                      Word("until", 0, 100, 250, 110, true, false),
                                      Word("2020", 265, 100, 300, 110, false, true)};
  EXPECT_EQ(PlainTextLineCounts(words, 6), (std::vector<std::size_t>{1, 1, 1, 2}));
}

TEST(OcrWords, PlainTextJoinsWordsBrokenByAHyphenAtALineEnd) {
  // A table of line ends and line starts inside one paragraph.
  const struct {
    const char* end;
    const char* start;
    const char16_t* joined;  // the first line's last word afterwards
    std::size_t secondLineWords;
  } cases[] = {
      {"min-", "utes", u"minutes", 1},  // joined, the rest leaves the second line
      {"obwarzan-", "ków", u"obwarzanków", 1},
      {"gro\xC3\x9F-", "artig", u"gro\u00DFartig", 1},
      {"North-", "East", u"North-", 2},  // a capital after the hyphen: a compound, kept
      {"1990-", "sth", u"1990-", 2},     // no letter before the hyphen
      {"-", "minus", u"-", 2},           // a lone dash
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    std::vector<OcrWordRecord> words = {Word(c.end, 0, 0, 10, 10, true, true),
                                        Word(c.start, 0, 20, 10, 30, true, false),
                                        Word("next", 20, 20, 30, 30, false, true)};
    words[0].blockStart = words[0].paragraphStart = true;
    words[2].paragraphEnd = words[2].blockEnd = true;
    CTextPage page;
    CollectOcrText(words, page);
    const auto* paragraph =
        nsPDFData::AsLine(nsPDFData::AsLine(page.blocks.front())->children.front());
    const auto* first = nsPDFData::AsLine(paragraph->children.front());
    const auto* second = nsPDFData::AsLine(paragraph->children.back());
    EXPECT_EQ(nsPDFData::AsWord(first->words.back())->text, c.joined);
    EXPECT_EQ(second->words.size(), c.secondLineWords);
  }
}

TEST(OcrWords, BookPagesKeepTheRecognisersBlocksAndParagraphsInPoints) {
  std::vector<OcrWordRecord> words = {Word("Left", 0, 0, 40, 10, true, false),
                                      Word("column", 50, 0, 100, 10, false, true),
                                      Word("Right", 400, 0, 440, 10, true, true)};
  words[0].blockStart = words[0].paragraphStart = true;
  words[1].paragraphEnd = words[1].blockEnd = true;
  words[2].blockStart = words[2].paragraphStart = true;
  words[2].paragraphEnd = words[2].blockEnd = true;
  CTextPage page;
  CollectOcrParagraphs(words, page, 2);
  ASSERT_EQ(page.blocks.size(), 2u);  // one per recogniser block, in its order
  const auto* column = nsPDFData::AsLine(nsPDFData::AsLine(page.blocks.front())->children.front());
  const auto* paragraph = nsPDFData::AsLine(column->children.front());
  ASSERT_EQ(paragraph->kind, nsPDFData::kTextFormattedParagraph);
  const auto* line = nsPDFData::AsLine(paragraph->children.front());
  ASSERT_EQ(line->words.size(), 2u);
  EXPECT_FLOAT_EQ(paragraph->rect.width, 50);
  EXPECT_FLOAT_EQ(page.blocks.back()->rect.x, 200);
  // Every recognised word carries a blank of its own, so that no writer glues two together.
  EXPECT_GT(nsPDFData::AsWord(line->words.front())->recognised.blankWidth, 0);
}

TEST(OcrWords, StrayMarksOnALineOfTheirOwnAreDropped) {
  // A table of lines: low-confidence words alone on their line go; with a word read well, or
  // read well themselves, they stay.
  const struct {
    const char* name;
    std::vector<float> confidences;  // one word each on the line
    std::size_t kept;
  } cases[] = {
      {"stray mark", {12}, 0},
      {"word read well", {85}, 1},
      {"poor word among others", {12, 90}, 2},
      {"a line of stray marks (a rule read as words)", {12, 20}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrWordRecord> words;
    for (std::size_t i = 0; i < c.confidences.size(); ++i) {
      words.push_back(Word("De", static_cast<int>(20 * i), 0, static_cast<int>(20 * i + 10), 10,
                           i == 0, i + 1 == c.confidences.size()));
      words.back().confidence = c.confidences[i];
    }
    DropStrayOcrWords(words);
    CTextPage page;
    CollectOcrLayout(words, page);
    const std::size_t kept = page.blocks.empty() ? 0 : OnlyLine(page.blocks.front()).words.size();
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(OcrWords, PageFontsKeepTheRecognisedSizes) {
  // Words far wider than their size would make them in any face: the size stays as recognised.
  std::vector<OcrWordRecord> words = {Word("Wide", 0, 0, 400, 44, true, false),
                                      Word("i", 420, 0, 424, 44, false, true)};
  words[0].fontName = "DejaVuSans";
  words[1].pointSize = 10;
  CTextPage page;
  CollectOcrLayout(words, page);
  SetOcrPageFonts(page);
  const CTextLine& line = OnlyLine(page.blocks.front());
  const auto* wide = nsPDFData::AsWord(line.words.front());
  const auto* narrow = nsPDFData::AsWord(line.words.back());
  EXPECT_EQ(wide->format.fontName, kOcrDefaultFont);
  EXPECT_EQ(wide->format.fontFamily, kOcrDefaultFont);
  EXPECT_FLOAT_EQ(wide->format.size, 11);
  EXPECT_EQ(narrow->format.fontName, kOcrDefaultFont);
  EXPECT_FLOAT_EQ(narrow->format.size, 10);
}

// Half a point of width per character and point of size.
bool HalfEmMeasure(const WString& text, const WString&, float size, bool, bool, float& width,
                   float& height) {
  width = 0.5f * size * static_cast<float>(text.size());
  height = size;
  return true;
}

bool FailingMeasure(const WString&, const WString&, float, bool, bool, float&, float&) {
  return false;
}

TEST(OcrWords, SlideSizesAreFittedToTheWordBoxes) {
  // 4 characters at the recognised 11 points measure 22 points; the boxes, each on a line of its
  // own, are 30 and 13 points wide. A failed measure gives -1.
  std::vector<OcrWordRecord> words = {Word("Wide", 0, 0, 120, 44, true, true),
                                      Word("tiny", 0, 60, 52, 104, true, true)};
  CTextPage page;
  CollectOcrLayout(words, page);
  SetOcrPageFonts(page);
  const auto* wide = nsPDFData::AsWord(OnlyLine(page.blocks.front()).words.front());
  const auto* tiny = nsPDFData::AsWord(OnlyLine(page.blocks.back()).words.front());
  EXPECT_FLOAT_EQ(FitOcrFontSize(*wide, &HalfEmMeasure), 15);
  EXPECT_FLOAT_EQ(FitOcrFontSize(*tiny, &HalfEmMeasure), 6);
  EXPECT_FLOAT_EQ(FitOcrFontSize(*wide, &FailingMeasure), -1);
  EXPECT_FLOAT_EQ(FitOcrFontSize(*wide, nullptr), -1);
  FitOcrPageSizes(page, &HalfEmMeasure);
  EXPECT_FLOAT_EQ(wide->format.size, 15);
  EXPECT_FLOAT_EQ(tiny->format.size, 6);
}

TEST(OcrWords, NoSlideWordGrowsPastTheOtherWordsOfItsLine) {
  // Half an em per character: "De" read from a 60-point stretch of a rule fits at 60 points;
  // beside a word that fits at 11 it is cut to 1.25 times that. Alone on its line nothing caps
  // it (a low confidence drops it before).
  const struct {
    const char* name;
    std::vector<OcrWordRecord> words;
    std::vector<float> sizes;
  } cases[] = {
      {"rule word beside text",
       {Word("De", 0, 0, 240, 44, true, false), Word("text", 280, 0, 368, 44, false, true)},
       {13, 11}},
      {"words that fit alike keep their sizes",
       {Word("Wide", 0, 0, 96, 44, true, false), Word("tiny", 140, 0, 228, 44, false, true)},
       {12, 11}},
      {"a word alone", {Word("De", 0, 0, 240, 44, true, true)}, {60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTextPage page;
    CollectOcrLayout(c.words, page);
    SetOcrPageFonts(page);
    FitOcrPageSizes(page, &HalfEmMeasure);
    const CTextLine& line = OnlyLine(page.blocks.front());
    std::vector<float> sizes;
    for (const auto* item : line.words) sizes.push_back(nsPDFData::AsWord(item)->format.size);
    EXPECT_EQ(sizes, c.sizes);
  }
}

TEST(OcrWords, WordsCarryTheirLinesBaselineInPoints) {
  std::vector<OcrWordRecord> words = {Word("Base", 40, 80, 200, 120, true, false),
                                      Word("none", 240, 80, 400, 120, false, true)};
  words[0].baseline = 112;
  CTextPage page;
  CollectOcrLayout(words, page, 4);
  const CTextLine& line = OnlyLine(page.blocks.front());
  EXPECT_FLOAT_EQ(nsPDFData::AsWord(line.words.front())->recognised.baseline, 28);
  EXPECT_LT(nsPDFData::AsWord(line.words.back())->recognised.baseline, 0);
}

TEST(OcrWords, PlainTextKeepsABlankBetweenRecognisedWords) {
  // Text-only words have no boxes: every two of them are still two words.
  std::vector<OcrWordRecord> words = {Word("bread", 0, 0, 100, 40, true, false),
                                      Word("a", 100, 0, 120, 40, false, false),
                                      Word("loaf", 124, 0, 200, 40, false, true)};
  words.front().blockStart = words.front().paragraphStart = true;
  words.back().paragraphEnd = words.back().blockEnd = true;
  CTextPage page;
  CollectOcrText(words, page);
  WString text;
  nsPDFData::AppendLineText(text, OnlyLine(page.blocks.front()));
  EXPECT_EQ(WideToUtf8(text), "bread a loaf");
}

// Every word's text of the page, blocks and their lines in order.
std::vector<std::string> PageWordTexts(const CTextPage& page) {
  std::vector<std::string> texts;
  ForEachPageWord(
      page, [&texts](const nsPDFData::CTextWord& word) { texts.push_back(WideToUtf8(word.text)); });
  return texts;
}

TEST(OcrWords, RightToLeftWordsKeepTheRecognisersLetterOrder) {
  // The recogniser walks a right-to-left line in reading order, from its rightmost word, and
  // gives each word's letters in reading order: "שלום עולם" set right to left.
  const std::vector<std::string> reading = {"שלום", "עולם"};
  std::vector<OcrWordRecord> words = {Word(reading[0], 1200, 0, 1520, 40, true, false),
                                      Word(reading[1], 800, 0, 1120, 40, false, true)};
  for (FlowTarget target : {FlowTarget::kWord, FlowTarget::kSlide}) {
    SCOPED_TRACE(static_cast<int>(target));
    CTextPage page;
    page.rect = {0, 0, 612, 792};
    CollectOcrLayout(words, page);
    RunOcrWordFlow(&page, target);
    RunOcrSlideFlow(&page, target);
    std::vector<std::string> texts = PageWordTexts(page);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{reading[1], reading[0]}));
    // The reading pass of text pages takes a line's letters for the page's visual order, left
    // to right: on recognised words it would turn every one round.
    OrderRightToLeftText(page);
    for (const std::string& turned : PageWordTexts(page)) {
      EXPECT_EQ(std::find(reading.begin(), reading.end(), turned), reading.end()) << turned;
    }
  }
}

TEST(OcrEngine, MissingLanguageDataIsNotRememberedAsLoaded) {
  OcrEngine engine;
  EXPECT_EQ(engine.Load("/nonexistent/tessdata/", "eng"), OcrLoadResult::kMissingLanguageData);
  CTextPage page;
  EXPECT_EQ(engine.Recognize("/nonexistent/page.jpg", OcrResultForm::kPositioned, page).status,
            OcrPageStatus::kNotLoaded);
  // tried again, fails again
  EXPECT_EQ(engine.Load("/nonexistent/tessdata/", "eng"), OcrLoadResult::kMissingLanguageData);
}

TEST(OcrEngine, AFailedPageIsEmptiedInPlace) {
  CDocProcessor processor;
  processor.SetTessdataFolder("/nonexistent/tessdata/");
  ProcessorSettings settings;
  settings.output = DocumentProfile();
  settings.ocrEnabled = true;
  processor.SetSettings(settings);
  CTextPage page;
  page.rect = {0, 0, 612, 792};
  page.blocks.push_back(page.arena.Make<CTextLine>(nsPDFData::kTextBlock));
  page.floatItems.push_back(page.arena.Make<CFloatItem>());
  testing::internal::CaptureStdout();
  EXPECT_FALSE(processor.RunOcr(page, kOcrPixelsPerPoint));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error during processing.\n");
  EXPECT_TRUE(page.blocks.empty());
  EXPECT_TRUE(page.floatItems.empty());
  EXPECT_FLOAT_EQ(page.rect.width, 612);  // the page keeps its size
}
