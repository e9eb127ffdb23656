// Word markup of pages read by OCR: line heights and spacers from the words' boxes, blanks and
// tabs from the gaps, condensed lines, and the sections of a page. The lines are placed by the
// layout's placement of recognised lines first, as in a conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/flow/recognised_lines.h"
#include "layout/flow/recognised_spacing.h"
#include "writers/docx/ocr_page_markup.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::AddBlock;
using fixture::AddColumn;
using fixture::AddWord;
using fixture::Rect;
using nsPDFData::CTextLine;

// Every text is 12 points high and 10 points wide per character at size 10 (blanks included).
bool Measure(const WString& text, const WString&, float size, bool, bool, float& width,
             float& height) {
  width = static_cast<float>(text.size()) * size;
  height = 12;
  return true;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

CTextLine& AddOcrLine(CTextLine& column, RectF rect, const std::string& word, float size = 10) {
  auto* line = fixture::BuilderArena().Make<CTextLine>(nsPDFData::kTextLine);
  line->rect = rect;
  column.children.push_back(line);
  AddWord(*line, word, rect, size);
  return *line;
}

class OcrMarkupTest : public testing::Test {
 protected:
  DocxJobContext job_ = fixture::JobContext(1);
  DocxRelationshipList relationships_;
  DocxPageMarkup base_{job_, relationships_};
  DocxOcrPageMarkup markup_{base_};
};

TEST(OcrNumbers, Up20IsTheNextMultipleOfAHundredthOfTwentyAbove) {
  const struct {
    float value, up;
  } cases[] = {{1.23f, 1.25f}, {1.25f, 1.3f}, {0, 0.05f}, {20, 20.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_NEAR(Up20(c.value), c.up, 1e-5);
  }
}

TEST(OcrNumbers, LineSpacingFromTheDistanceToTheNextLine) {
  const struct {
    float nextBelow, size;
    RecognisedLineRule rule;
    int twips;
  } cases[] = {
      {14, 11, RecognisedLineRule::kExact, 241},         // room for the line: its own height
      {10, 11, RecognisedLineRule::kProportional, 201},  // crowded by a large font: a share
      {10, 9, RecognisedLineRule::kExact, 201},          // crowded by a small font: the distance
      {-5, 9, RecognisedLineRule::kExact, 241},  // a follower above: never a negative height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nextBelow);
    CTextLine column(nsPDFData::kTextParagraph);
    CTextLine& line = AddOcrLine(column, Rect(10, 100, 50, 12), "word", c.size);
    line.recognised.textHeight = 12;
    AddOcrLine(column, Rect(10, 100 + c.nextBelow, 50, 12), "next", c.size);
    PlaceRecognisedUnitsVertically(column, {.top = 100, .bottom = 200});
    EXPECT_EQ(line.recognised.vertical.lineRule, c.rule);
    EXPECT_EQ(PointsToTwips(line.recognised.vertical.lineValue), c.twips);
  }
}

TEST(OcrNumbers, AUnitWithoutWordsKeepsItsBoxAsItsLine) {
  CTextLine column(nsPDFData::kTextParagraph);
  auto* line = fixture::BuilderArena().Make<CTextLine>(nsPDFData::kTextLine);
  line->rect = Rect(0, 100, 40, 7);
  column.children.push_back(line);
  PlaceRecognisedLine(*line, 100, &Measure);
  PlaceRecognisedUnitsVertically(column, {.top = 100, .bottom = 200});
  EXPECT_EQ(line->recognised.vertical.lineRule, RecognisedLineRule::kExact);
  EXPECT_NEAR(line->recognised.vertical.lineValue, 7.05f, 1e-4);
}

TEST_F(OcrMarkupTest, GapsBecomeTenPointSpacersAndTheRest) {
  CTextLine column(nsPDFData::kTextParagraph);
  column.rect = Rect(0, 100, 300, 100);
  CTextLine& line = AddOcrLine(column, Rect(0, 123.25f, 40, 12), "abcd");
  PlaceRecognisedFrame(column, 300, &Measure);
  const float endY = PlaceRecognisedUnitsVertically(column, {.top = 100, .bottom = 200});
  const std::string xml =
      markup_.BuildOcrParagraphsXml(column, 0, 0, PageBookmark::kHere, 1, TextHolder::kPageFlow);
  EXPECT_EQ(line.recognised.vertical.spacers.size(), 2u);
  EXPECT_EQ(Count(xml, "w:line=\"200\" w:lineRule=\"exact\""), 1);
  EXPECT_EQ(Count(xml, "w:line=\"266\" w:lineRule=\"exact\""), 1);
  EXPECT_EQ(Count(xml, "<w:bookmarkStart w:id=\"0\" w:name=\"PageMark1\"/>"), 1);
  EXPECT_NEAR(endY, 123.3f + 12.05f, 1e-3);
}

TEST_F(OcrMarkupTest, ASmallGapBecomesTheSpaceBefore) {
  CTextLine column(nsPDFData::kTextParagraph);
  column.rect = Rect(0, 100, 300, 100);
  AddOcrLine(column, Rect(0, 103, 40, 12), "abcd");
  PlaceRecognisedFrame(column, 300, &Measure);
  PlaceRecognisedUnitsVertically(column, {.top = 100, .bottom = 200});
  const std::string xml = markup_.BuildOcrParagraphsXml(column, 0, 0, PageBookmark::kElsewhere, 1,
                                                        TextHolder::kPageFlow);
  // 3 pt rounds up to 3.05 pt: the line moves down by the difference.
  EXPECT_NE(xml.find("<w:spacing w:before=\"61\" w:after=\"0\""), std::string::npos) << xml;
  EXPECT_EQ(Count(xml, "<w:p>"), 1);
}

TEST_F(OcrMarkupTest, WideGapsBecomeTabsAndNarrowOnesBlanks) {
  CTextLine column(nsPDFData::kTextParagraph);
  column.rect = Rect(0, 100, 600, 20);
  CTextLine& line = AddOcrLine(column, Rect(0, 100, 20, 12), "ab", 1);  // blank: 1 pt
  AddWord(line, "cd", Rect(20.6f, 100, 2, 12), 1);                      // 0.6 blank: one
  AddWord(line, "ef", Rect(32.6f, 100, 2, 12), 1);                      // 10 blanks: a tab
  line.rect.width = 34.6f;
  PlaceRecognisedFrame(column, 600, &Measure);
  PlaceRecognisedUnitsVertically(column, {.top = 100, .bottom = 200});
  const std::string xml = markup_.BuildOcrParagraphsXml(column, 0, 0, PageBookmark::kElsewhere, 1,
                                                        TextHolder::kPageFlow);
  EXPECT_EQ(Count(xml, "<w:tab/>"), 1);
  EXPECT_EQ(Count(xml, "<w:tab w:val=\"left\" w:pos=\"652\"/>"), 1);
  EXPECT_EQ(Count(xml, "<w:t xml:space=\"preserve\"> </w:t>"), 1);
}

TEST(OcrNumbers, ALineWiderThanItsRoomIsCondensed) {
  CTextLine line(nsPDFData::kTextLine);
  line.rect = Rect(0, 0, 200, 12);
  AddWord(line, "abcdefghijklmnopqrstuvwxyzabcdef", Rect(0, 0, 200, 12), 10);  // 320 pt
  // 200 points and 0.7 of the 50 free on the right: 235 of 320.
  PlaceRecognisedLine(line, 250, &Measure);
  EXPECT_EQ(line.recognised.scale, 73);
  line.rect.width = 320;
  PlaceRecognisedLine(line, 320, &Measure);
  EXPECT_EQ(line.recognised.scale, 100);
  // Without the placement nothing is measured: the line keeps its natural width.
  CTextLine unplaced(nsPDFData::kTextLine);
  AddWord(unplaced, "abc", Rect(0, 0, 10, 12), 10);
  EXPECT_EQ(unplaced.recognised.scale, 100);
}

TEST_F(OcrMarkupTest, AMultiColumnBlockGetsASpacerSectionAndColumnBreaks) {
  auto page = fixture::MakePage();
  CTextLine& block = AddBlock(*page, Rect(0, 30, 612, 40));
  CTextLine& left = AddColumn(block, Rect(50, 30, 200, 40));
  AddOcrLine(left, Rect(50, 30, 40, 12), "left");
  CTextLine& right = AddColumn(block, Rect(320, 30, 200, 40));
  AddOcrLine(right, Rect(320, 30, 50, 12), "right");
  page->measureCallback = &Measure;
  PlaceRecognisedLines(*page);
  const std::string xml = markup_.BuildOcrPageXml(*page, false, true, 2);
  // The 30 pt above the block: a spacer holding the page's bookmark, then its section break.
  EXPECT_NE(xml.find("w:line=\"600\" w:lineRule=\"exact\""), std::string::npos);
  EXPECT_EQ(Count(xml, "PageMark2"), 1);
  EXPECT_EQ(Count(xml, "<w:sectPr>"), 2);
  EXPECT_EQ(Count(xml, "<w:type w:val=\"continuous\"/>"), 1);
  EXPECT_EQ(Count(xml, "<w:br w:type=\"column\"/>"), 1);
  EXPECT_EQ(Count(xml, "<w:cols w:num=\"2\""), 1);
  // Both section breaks give the margins' gutter, which the schema requires.
  EXPECT_EQ(Count(xml, "<w:pgMar "), 2);
  EXPECT_EQ(Count(xml, "w:gutter=\"0\""), 2);
}

// Word refuses a document with a table of more than 63 columns, read by OCR or not: seventy
// columns go in as two tables of 35.
TEST_F(OcrMarkupTest, ATableWiderThanWordTakesIsSetAsBandsOfItsColumns) {
  auto page = fixture::MakePage();
  CTextLine& block = AddBlock(*page, Rect(20, 100, 560, 40));
  CTextLine& column = AddColumn(block, Rect(20, 100, 560, 40));
  const std::vector<float> columnBounds = fixture::EvenColumnBounds(20.0f, 8.0f, 70);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {100, 120, 140}, columnBounds);
  // Recognised tables stand in their column as units of their own, their cells' lines in them.
  column.children = {&table};
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 70; ++c) {
      const RectF rect = Rect(columnBounds[c - 1], 80.0f + 20.0f * r, 8, 12);
      auto* content = fixture::BuilderArena().Make<CTextLine>(nsPDFData::kTextParagraph);
      content->rect = rect;
      AddOcrLine(*content, rect, "r" + std::to_string(r) + "c" + std::to_string(c));
      fixture::AddCell(table, r, c, r, c).content = content;
    }
  }
  page->measureCallback = &Measure;
  PlaceRecognisedLines(*page);
  const std::string xml = markup_.BuildOcrPageXml(*page, true, true, 1);
  EXPECT_EQ(Count(xml, "<w:tbl>"), 2);
  EXPECT_EQ(Count(xml, "<w:gridCol "), 70);
  EXPECT_EQ(Count(xml, ">r2c70<"), 1);
  EXPECT_EQ(Count(xml, ">r1c1<"), 1);
}

// A floating one gets a box for each band, side by side where the bands' columns stand.
TEST_F(OcrMarkupTest, AFloatingTableWiderThanWordTakesGetsABoxForEachBand) {
  auto page = fixture::MakePage();
  const std::vector<float> columnBounds = fixture::EvenColumnBounds(20.0f, 8.0f, 70);
  CTextLine holder(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = fixture::AddTable(holder, {300, 320}, columnBounds);
  fixture::FillGrid(table);
  table.recognised.vertical.textBox = table.rect;
  auto* item = fixture::BuilderArena().Make<CFloatItem>();
  item->rect = table.rect;
  item->object = &table;
  page->floatItems.push_back(item);
  const std::string xml = markup_.BuildOcrPageXml(*page, true, true, 1);
  EXPECT_EQ(Count(xml, "<w:tbl>"), 2);
  EXPECT_EQ(Count(xml, "<w:txbxContent>"), 2);
  EXPECT_NE(xml.find("margin-left:20.000pt;margin-top:300.000pt;width:280.000pt"),
            std::string::npos);
  EXPECT_NE(xml.find("margin-left:300.000pt;margin-top:300.000pt;width:280.000pt"),
            std::string::npos);
}

TEST_F(OcrMarkupTest, APageWithoutTextKeepsItsBookmarkAndSize) {
  auto page = fixture::MakePage(500, 700);
  const std::string xml = markup_.BuildOcrPageXml(*page, true, true, 1);
  EXPECT_EQ(Count(xml, "PageMark1"), 1);
  EXPECT_NE(xml.find("<w:pgSz w:w=\"10000\" w:h=\"14000\"/>"), std::string::npos);
}

}  // namespace
