// Paragraphs, spacers, tabs, column breaks and sections.
#include <gtest/gtest.h>

#include "foundation/text.h"
#include "support/package_check.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/run_markup.h"
#include "writers/docx_job.h"
#include "writers/page_builder.h"

namespace {

using fixture::AddColumn;
using fixture::AddLine;
using fixture::AddParagraph;
using fixture::AddWord;
using fixture::CountOf;
using fixture::Rect;
using nsPDFData::CTextLine;

TEST(ParagraphMarkup, SpacerParagraph) {
  EXPECT_EQ(BuildSpacerParagraphXml(10, 56.7f, ColumnStart::kSameColumn),
            "<w:p><w:pPr>"
            "<w:spacing w:line=\"200\" w:lineRule=\"exact\"/>"
            "<w:ind w:left=\"1134\"/></w:pPr></w:p>");
  // Spacing before and after and indents of 0 are the document's defaults, and left out.
  EXPECT_EQ(BuildSpacerParagraphXml(10, 0, ColumnStart::kSameColumn),
            "<w:p><w:pPr><w:spacing w:line=\"200\" w:lineRule=\"exact\"/>"
            "</w:pPr></w:p>");
  EXPECT_NE(BuildSpacerParagraphXml(10, 0, ColumnStart::kNextColumn)
                .find("</w:pPr><w:r><w:br w:type=\"column\"/></w:r></w:p>"),
            std::string::npos);
}

TEST(ParagraphMarkup, SpacingByLineRule) {
  struct Case {
    int rule;
    float before;
    float line;
    const char* spacing;  // empty: no w:spacing
    ColumnStart start = ColumnStart::kSameColumn;
  };
  const Case cases[] = {
      // Only what differs from the document's defaults (nothing before or after, single lines
      // under the auto rule) is written.
      {1, 6, 12, "<w:spacing w:before=\"120\"/>"},
      {1, 0, 12, ""},
      {2, -3, 14, "<w:spacing w:line=\"280\" w:lineRule=\"exact\"/>"},
      // Space before is unsigned in WordprocessingML: a negative one is written as 0.
      {3, -3, 13.8f, "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>"},
      {3, 2, 13.8f, "<w:spacing w:before=\"40\" w:line=\"276\" w:lineRule=\"auto\"/>"},
      {0, 6, 12, ""},
      // A paragraph that opens with a column break keeps no space before: readers would set it
      // below the next column's top.
      {3, 2, 13.8f, "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>", ColumnStart::kNextColumn},
  };
  for (const Case& c : cases) {
    CTextLine column(nsPDFData::kTextParagraph);
    CTextLine& p = AddParagraph(column, Rect(0, 0, 100, 12), c.rule, c.line);
    p.spaceBefore = c.before;
    p.leftIndent = 36;
    p.rightIndent = 1;
    p.firstLineIndent = -18;
    AddWord(AddLine(p, Rect(0, 0, 100, 12)), "w", Rect(0, 0, 6, 12)).spacesAfter = 0;
    DocxRelationshipList rels;
    const std::string xml = DocxPageMarkup(fixture::JobContext(), rels)
                                .BuildParagraphXml(p, c.start, TextHolder::kPageFlow);
    if (*c.spacing) {
      EXPECT_NE(xml.find(c.spacing), std::string::npos) << c.rule << xml;
    } else {
      EXPECT_EQ(xml.find("w:spacing"), std::string::npos) << xml;
    }
    // A negative first-line indent is a hanging one.
    EXPECT_NE(xml.find("<w:ind w:left=\"720\" w:right=\"20\" w:hanging=\"360\"/></w:pPr>"),
              std::string::npos)
        << xml;
  }
}

// A right-to-left paragraph: w:bidi among the paragraph's properties, its indents named from
// the side where its lines start, and w:rtl (with the complex-script bold) on the runs that
// read right to left, each in the schema's place.
TEST(ParagraphMarkup, RightToLeftParagraphAndRuns) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 100, 12), 1, 12);
  p.rightToLeft = 1;
  p.leftIndent = 36;
  p.rightIndent = 1;
  p.firstLineIndent = -18;
  CTextLine& line = AddLine(p, Rect(0, 0, 100, 12));
  nsPDFData::CTextWord& hebrew = AddWord(line, "שלום", Rect(50, 0, 20, 12));
  hebrew.rightToLeft = 1;
  hebrew.format.bold = 1;
  hebrew.format.underline = 1;
  AddWord(line, "365", Rect(20, 0, 20, 12)).spacesAfter = 0;
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels)
          .BuildParagraphXml(p, ColumnStart::kSameColumn, TextHolder::kPageFlow);
  const std::size_t bidi = xml.find("<w:bidi/>");
  const std::size_t spacing = xml.find("<w:ind ");
  ASSERT_NE(bidi, std::string::npos) << xml;
  EXPECT_LT(bidi, spacing) << xml;
  EXPECT_NE(xml.find("<w:ind w:left=\"20\" w:right=\"720\"/>"), std::string::npos) << xml;
  const std::size_t bold = xml.find("<w:b/>");
  const std::size_t boldComplex = xml.find("<w:bCs/>");
  const std::size_t underline = xml.find("<w:u ");
  const std::size_t rtl = xml.find("<w:rtl/>");
  ASSERT_NE(rtl, std::string::npos) << xml;
  EXPECT_LT(bold, boldComplex) << xml;
  EXPECT_LT(underline, rtl) << xml;
  // Only the Hebrew run reads right to left; the number after it does not.
  EXPECT_EQ(CountOf(xml, "<w:rtl/>"), 1) << xml;
}

// Alignment as it shows on the page: in a right-to-left paragraph "right" names the side where
// lines end, the left one, and the side where they start, the right one, is the default.
TEST(ParagraphMarkup, AlignmentNamesTheSidesOfTheParagraphsDirection) {
  struct Case {
    nsPDFData::ParagraphAlignment alignment;
    bool rightToLeft;
    const char* jc;  // empty: no w:jc
  };
  const Case cases[] = {
      {nsPDFData::kAlignLeft, false, ""},         {nsPDFData::kAlignRight, false, "right"},
      {nsPDFData::kAlignCenter, false, "center"}, {nsPDFData::kAlignJustify, false, "both"},
      {nsPDFData::kAlignLeft, true, "right"},     {nsPDFData::kAlignRight, true, ""},
      {nsPDFData::kAlignCenter, true, "center"},  {nsPDFData::kAlignJustify, true, "both"},
  };
  for (const Case& c : cases) {
    CTextLine column(nsPDFData::kTextParagraph);
    CTextLine& p = AddParagraph(column, Rect(0, 0, 100, 12), 1, 12);
    p.alignment = c.alignment;
    p.rightToLeft = c.rightToLeft ? 1 : 0;
    AddWord(AddLine(p, Rect(0, 0, 100, 12)), "w", Rect(0, 0, 6, 12)).spacesAfter = 0;
    DocxRelationshipList rels;
    const std::string xml =
        DocxPageMarkup(fixture::JobContext(), rels)
            .BuildParagraphXml(p, ColumnStart::kSameColumn, TextHolder::kPageFlow);
    const std::string want = *c.jc ? "<w:jc w:val=\"" + std::string(c.jc) + "\"/>" : "";
    const std::size_t at = xml.find("<w:jc ");
    EXPECT_EQ(at == std::string::npos ? "" : xml.substr(at, xml.find("/>", at) + 2 - at), want)
        << c.alignment << " " << c.rightToLeft;
  }
}

TEST(ParagraphMarkup, LeftToRightParagraphHasNoDirectionMarks) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 100, 12), 1, 12);
  AddWord(AddLine(p, Rect(0, 0, 100, 12)), "Hello", Rect(0, 0, 30, 12)).format.bold = 1;
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels)
          .BuildParagraphXml(p, ColumnStart::kSameColumn, TextHolder::kPageFlow);
  EXPECT_EQ(xml.find("w:bidi"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("w:rtl"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("w:bCs"), std::string::npos) << xml;
}

TEST(ParagraphMarkup, PositiveFirstLineIndent) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 100, 12));
  p.firstLineIndent = 18;
  AddWord(AddLine(p, Rect(0, 0, 100, 12)), "w", Rect(0, 0, 6, 12)).spacesAfter = 0;
  DocxRelationshipList rels;
  EXPECT_NE(DocxPageMarkup(fixture::JobContext(), rels)
                .BuildParagraphXml(p, ColumnStart::kSameColumn, TextHolder::kPageFlow)
                .find("<w:ind w:left=\"0\" w:firstLine=\"360\"/></w:pPr>"),
            std::string::npos);
}

TEST(ParagraphMarkup, TabsEastAsianTextAndColumnBreak) {
  CTextLine column(nsPDFData::kTextParagraph);
  // Exact lines, so that the paragraph writes its spacing.
  CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 12), nsPDFData::kLineRuleExact, 14);
  CTextLine& line = AddLine(p, Rect(0, 0, 300, 12));
  for (const char* text : {"a", "b", "\xE3\x80\x80"}) {  // the last is U+3000
    nsPDFData::CTextWord& w = AddWord(line, text, Rect(0, 0, 6, 12));
    w.spacesAfter = -1;
    w.tabPosition = 144;
  }
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels)
          .BuildParagraphXml(p, ColumnStart::kNextColumn, TextHolder::kPageFlow);
  EXPECT_EQ(CountOf(xml, "<w:tab w:val=\"left\" w:pos=\"2880\"/>"), 3);
  EXPECT_EQ(CountOf(xml, "<w:tab/>"), 3);
  // Tab stops come before the automatic spacing, as the format orders them.
  EXPECT_NE(xml.find("</w:tabs><w:autoSpaceDE w:val=\"0\"/><w:autoSpaceDN "
                     "w:val=\"0\"/><w:spacing"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<w:pPr><w:tabs>"), std::string::npos) << xml;
  // The column break stands in a run of its own.
  EXPECT_NE(xml.find("</w:pPr><w:r><w:br w:type=\"column\"/></w:r><w:r>"), std::string::npos)
      << xml;

  CTextLine other(nsPDFData::kTextParagraph);
  CTextLine& latin = AddParagraph(other, Rect(0, 0, 300, 12));
  AddWord(AddLine(latin, Rect(0, 0, 300, 12)), "\xE2\xB9\xBF", Rect(0, 0, 6, 12));  // U+2E7F
  EXPECT_EQ(DocxPageMarkup(fixture::JobContext(), rels)
                .BuildParagraphXml(latin, ColumnStart::kSameColumn, TextHolder::kPageFlow)
                .find("autoSpace"),
            std::string::npos);
}

TEST(ParagraphMarkup, TableOnlyParagraphIsTheTable) {
  CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = fixture::AddTable(column, {100, 120}, {50, 150});
  fixture::FillGrid(table);
  DocxRelationshipList rels;
  const std::string xml =
      DocxPageMarkup(fixture::JobContext(), rels)
          .BuildColumnXml(column, ColumnStart::kSameColumn, TextHolder::kPageFlow);
  EXPECT_EQ(xml.rfind("<w:tbl>", 0), 0u) << xml;
  EXPECT_EQ(CountOf(xml, "<w:tc>"), 1);
}

// Three columns at x = 50, 220, 390, each 150 wide.
CTextLine& ThreeColumnBlock(nsPDFData::CTextPage& page) {
  CTextLine& block = fixture::AddBlock(page, Rect(50, 72, 490, 100));
  for (float x : {50.0f, 220.0f, 390.0f}) {
    CTextLine& column = AddColumn(block, Rect(x, 72, 150, 100));
    CTextLine& p = AddParagraph(column, Rect(x, 72, 150, 12));
    AddWord(AddLine(p, Rect(x, 72, 150, 12)), "col", Rect(x, 72, 20, 12)).spacesAfter = 0;
  }
  return block;
}

TEST(SectionMarkup, ColumnsAndPageSetup) {
  auto page = fixture::MakePage(612, 792);
  CTextLine& block = ThreeColumnBlock(*page);
  EXPECT_EQ(BuildSectionPropertiesXml(block, true, true, 612, 792),
            "<w:p><w:pPr>"
            "<w:spacing w:line=\"1\" w:lineRule=\"exact\"/>"
            "<w:sectPr><w:type w:val=\"continuous\"/>"
            "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
            "<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" "
            "w:left=\"0\" w:right=\"0\" w:gutter=\"0\"/>"
            "<w:cols w:num=\"3\" w:equalWidth=\"0\">"
            "<w:col w:w=\"3000\" w:space=\"400\"/>"
            "<w:col w:w=\"3000\" w:space=\"400\"/><w:col w:w=\"3000\"/>"
            "</w:cols></w:sectPr></w:pPr></w:p>");
  const std::string ocr = BuildOcrSectionPropertiesXml(block, false, false, 612, 792);
  EXPECT_EQ(ocr.rfind("<w:sectPr><w:pgSz", 0), 0u) << ocr;
  EXPECT_NE(ocr.find("<w:col w:w=\"4400\" w:space=\"0\"/><w:col w:w=\"3400\" "
                     "w:space=\"0\"/><w:col w:w=\"4440\"/>"),
            std::string::npos)
      << ocr;

  DocxRelationshipList rels;
  const std::string section =
      DocxPageMarkup(fixture::JobContext(), rels).BuildSectionXml(true, block, false, 612, 792);
  EXPECT_EQ(CountOf(section, "<w:br w:type=\"column\"/>"), 2);
}

TEST(SectionMarkup, OverlappingColumnsGetNoNegativeGap) {
  auto page = fixture::MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(50, 72, 320, 100));
  AddColumn(block, Rect(50, 72, 200, 100));
  AddColumn(block, Rect(220, 72, 150, 100));
  EXPECT_NE(BuildSectionPropertiesXml(block, false, false, 612, 792)
                .find("<w:col w:w=\"4000\" w:space=\"0\"/><w:col w:w=\"3000\"/>"),
            std::string::npos);
  EXPECT_NE(BuildContinuousSectPrXml(5, -4, false, false, 612, 792)
                .find("w:left=\"0\" w:right=\"0\" w:gutter=\"0\"/>"),
            std::string::npos);
}

TEST(SectionMarkup, FramedColumnsReachTheRightMarginWithoutRoundingLoss) {
  auto page = fixture::MakePage(612, 792);
  CTextLine& block = fixture::AddBlock(*page, Rect(72.1f, 90, 470.93f, 600));
  AddColumn(block, Rect(72.1f, 90, 222.47f, 600));
  AddColumn(block, Rect(320.5f, 90, 222.53f, 600));
  const nsPDFData::ColumnFrameMargins frame = nsPDFData::FrameMarginsOf(block, 612);
  const std::string xml = BuildSectionPropertiesXml(block, false, false, 612, 792, &frame);
  // Margins 1442 and 1379 twips leave 9419: the second column starts where it lies
  // ((320.5 - 72.1) x 20 twips from the first) and ends at the right margin; widths and gaps
  // rounded one by one would have come to 9417.
  EXPECT_NE(xml.find("w:left=\"1442\" w:right=\"1379\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<w:col w:w=\"4450\" w:space=\"518\"/><w:col w:w=\"4451\"/>"),
            std::string::npos)
      << xml;
}

TEST(SectionMarkup, BlankPageCarriesItsBookmark) {
  EXPECT_EQ(BuildPageSectPrXml(5, 612, 792, true),
            "<w:p><w:pPr>"
            "<w:spacing w:line=\"240\" w:lineRule=\"exact\"/>"
            "<w:ind w:left=\"2000\" w:right=\"0\"/></w:pPr>"
            "<w:bookmarkStart w:id=\"4\" w:name=\"PageMark5\"/><w:bookmarkEnd "
            "w:id=\"4\"/></w:p>"
            "<w:p><w:pPr>"
            "<w:spacing w:line=\"1\" w:lineRule=\"exact\"/>"
            "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
            "<w:pgMar w:header=\"0\" w:footer=\"0\" w:top=\"0\" w:bottom=\"0\" w:left=\"0\" "
            "w:right=\"0\" w:gutter=\"0\"/>"
            "</w:sectPr></w:pPr></w:p>");
}

TEST(PageMarkup, BlocksBecomeSectionsAndEveryPageHasItsBookmark) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 300, 12), "first block");
  fixture::AddTextBlock(*page, Rect(72, 200, 300, 12), "second block");
  DocxRelationshipList rels;
  const std::string middle =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, false, 2);
  EXPECT_EQ(CountOf(middle, "<w:sectPr>"), 2);
  EXPECT_EQ(CountOf(middle, "<w:type w:val=\"continuous\"/>"), 1);
  EXPECT_LT(middle.find("</w:sectPr>"), middle.find("continuous"));
  EXPECT_EQ(CountOf(middle, "</w:pPr></w:p>"), 2);  // both breaks wrapped
  EXPECT_NE(middle.find("w:name=\"PageMark2\""), std::string::npos);

  const std::string last =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, true, 3);
  EXPECT_EQ(last.substr(last.size() - 11), "</w:sectPr>");  // bare, closes the body
}

TEST(PageMarkup, TrailingSpacerBlockStillClosesTheDocument) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 300, 12), "text");
  fixture::AddSpacerBlock(*page, 30, 10);
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, true, 1);
  EXPECT_NE(xml.find("w:line=\"600\" w:lineRule=\"exact\""), std::string::npos);
  EXPECT_NE(xml.find("w:left=\"200\" w:right=\"0\" w:gutter=\"0\"/></w:sectPr>"),
            std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - 11), "</w:sectPr>");
}

// The paragraph carrying the page's bookmark is a twip tall, so the spacer under it that fills
// the gap from the page's top edge is a twip shorter; spacers further down keep their height.
TEST(PageMarkup, TopSpacerLeavesTheCarrierItsTwip) {
  auto page = fixture::MakePage();
  fixture::AddSpacerBlock(*page, 16.7f, 0);
  fixture::AddTextBlock(*page, Rect(72, 56.7f, 300, 12), "text");
  fixture::AddSpacerBlock(*page, 16.7f, 0);
  fixture::AddTextBlock(*page, Rect(72, 100, 300, 12), "more");
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, false, 1);
  const std::size_t top = xml.find("w:line=\"333\" w:lineRule=\"exact\"");
  const std::size_t lower = xml.find("w:line=\"334\" w:lineRule=\"exact\"");
  ASSERT_NE(top, std::string::npos) << xml;
  ASSERT_NE(lower, std::string::npos) << xml;
  EXPECT_LT(xml.find("PageMark1"), top);
  EXPECT_LT(top, lower);
}

TEST(PageMarkup, EmptyBlocksDoNotSwallowThePageBreak) {
  auto page = fixture::MakePage();
  fixture::AddBlock(*page, Rect(0, 0, 10, 10));  // no columns
  fixture::AddTextBlock(*page, Rect(72, 72, 300, 12), "text");
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, false, 4);
  EXPECT_EQ(CountOf(xml, "<w:sectPr>"), 1);
  EXPECT_EQ(xml.find("continuous"), std::string::npos);

  auto onlyEmpty = fixture::MakePage();
  fixture::AddBlock(*onlyEmpty, Rect(0, 0, 10, 10));
  const std::string blank =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *onlyEmpty, true, 4);
  EXPECT_NE(blank.find("PageMark4"), std::string::npos);
  EXPECT_EQ(CountOf(blank, "<w:sectPr>"), 1);
}

// A block of one column holding a two-by-two table at 200 pt down, 100 to 400 pt across.
void AddTableBlock(nsPDFData::CTextPage& page) {
  CTextLine& block = fixture::AddBlock(page, Rect(100, 200, 300, 40));
  fixture::FillGrid(fixture::AddTable(AddColumn(block, Rect(100, 200, 300, 40)), {200, 220, 240},
                                      {100, 250, 400}));
}

// A block of two columns, one paragraph each.
void AddTwoColumnBlock(nsPDFData::CTextPage& page) {
  CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 12));
  for (float x : {72.0f, 320.0f}) {
    CTextLine& paragraph =
        AddParagraph(AddColumn(block, Rect(x, 100, 200, 12)), Rect(x, 100, 200, 12));
    AddWord(AddLine(paragraph, Rect(x, 100, 200, 12)), "column", Rect(x, 100, 40, 12));
  }
}

// A table that opens a block goes on in the section of the block above it, when that section is
// alike: a reader gives the paragraph that ends (or starts) a section opening with a table a
// line of the page, however short, and everything after the table would print that much low.
// Sections with other columns or margins, and a table right under another, keep their break.
TEST(PageMarkup, TableGoesOnInTheSectionAboveWhenItsPropertiesMatch) {
  struct Case {
    const char* name;
    void (*above)(nsPDFData::CTextPage&);
    bool goesOn;
    int sections;  // of the page's four blocks
  };
  const Case cases[] = {
      {"text",
       [](nsPDFData::CTextPage& p) { fixture::AddTextBlock(p, Rect(72, 150, 300, 12), "above"); },
       true, 3},
      {"spacer", [](nsPDFData::CTextPage& p) { fixture::AddSpacerBlock(p, 30, 0); }, true, 3},
      {"indented spacer", [](nsPDFData::CTextPage& p) { fixture::AddSpacerBlock(p, 30, 10); },
       false, 4},
      // The table above goes on in the first block's section.
      {"table", AddTableBlock, false, 3},
      {"columns", AddTwoColumnBlock, false, 4},
  };
  for (const Case& c : cases) {
    auto page = fixture::MakePage();
    fixture::AddTextBlock(*page, Rect(72, 72, 300, 12), "first");
    c.above(*page);
    AddTableBlock(*page);
    fixture::AddTextBlock(*page, Rect(72, 300, 300, 12), "after");
    DocxRelationshipList rels;
    const std::string xml =
        BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, false, 1);
    const std::size_t table = xml.rfind("<w:tbl>");
    ASSERT_NE(table, std::string::npos) << c.name;
    const std::string sectionEnd = "</w:sectPr></w:pPr></w:p>";
    const bool breakBefore =
        table >= sectionEnd.size() &&
        xml.compare(table - sectionEnd.size(), sectionEnd.size(), sectionEnd) == 0;
    EXPECT_EQ(breakBefore, !c.goesOn) << c.name << ": " << xml;
    EXPECT_EQ(CountOf(xml, "<w:sectPr>"), c.sections) << c.name;
    // The section after the table still ends where the text after it starts.
    EXPECT_LT(xml.find("</w:sectPr>", table), xml.find(">after<")) << c.name;
  }
}

// The page's first block goes on into a table below it: the section they share is the page's
// first, which starts on a new page, not a continuous one.
TEST(PageMarkup, SectionSharedWithTheFirstBlockStartsThePage) {
  auto page = fixture::MakePage();
  fixture::AddTextBlock(*page, Rect(72, 72, 300, 12), "first");
  AddTableBlock(*page);
  fixture::AddTextBlock(*page, Rect(72, 300, 300, 12), "after");
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, false, 1);
  const std::size_t firstEnd = xml.find("</w:sectPr>");
  ASSERT_GT(firstEnd, xml.find("<w:tbl>")) << xml;
  EXPECT_EQ(xml.find("continuous"), xml.rfind("continuous")) << xml;
  EXPECT_GT(xml.find("continuous"), firstEnd) << xml;
}

TEST(PageMarkup, LeftOffsetAndOverlapRules) {
  EXPECT_FLOAT_EQ(DocxPageMarkup::PageLeftOffset(10), 4.1f);
  EXPECT_FLOAT_EQ(DocxPageMarkup::PageLeftOffset(100), 84);
  EXPECT_FLOAT_EQ(DocxPageMarkup::PageLeftOffset(5), 0);
  const std::vector<RectF> lines = {Rect(0, 0, 100, 10)};
  EXPECT_FALSE(IntersectsAnyRect(lines, Rect(0, 10, 100, 10)));  // touching
  EXPECT_TRUE(IntersectsAnyRect(lines, Rect(0, 9.5f, 100, 10)));
  EXPECT_FALSE(IntersectsAnyRect({}, Rect(0, 0, 1, 1)));
}

}  // namespace

namespace {

// The markup of one paragraph of a job that gives paragraphs text styles from `styles`.
std::string StyledParagraphXml(const CTextLine& paragraph, DocxTextStyles& styles) {
  DocxJobContext job = fixture::JobContext();
  job.textStyles = &styles;
  DocxRelationshipList rels;
  return DocxPageMarkup(job, rels).BuildParagraphXml(paragraph, ColumnStart::kSameColumn,
                                                     TextHolder::kPageFlow);
}

// The mark of a styled paragraph keeps the documents' tiny size unless the paragraph ends with a
// word in the style's font and size and the regular face, on whose line the mark adds nothing.
TEST(ParagraphMarkup, MarkKeepsTheTinySizeUnlessTheLastWordIsInTheStylesLook) {
  struct Case {
    const char* name;
    void (*lastWord)(nsPDFData::CTextWord&);
    bool tinyMark;
  };
  const Case cases[] = {
      {"in the style's look", [](nsPDFData::CTextWord&) {}, false},
      {"bold", [](nsPDFData::CTextWord& w) { w.format.bold = 1; }, true},
      {"italic", [](nsPDFData::CTextWord& w) { w.format.italic = 1; }, true},
      {"larger", [](nsPDFData::CTextWord& w) { w.format.size = 20; }, true},
      {"in another font", [](nsPDFData::CTextWord& w) { w.format.fontFamily = u"Courier"; }, true},
  };
  const std::string tinyMark = "<w:rPr><w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/></w:rPr>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTextLine column(nsPDFData::kTextParagraph);
    CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 24));
    AddWord(AddLine(p, Rect(0, 0, 300, 12)), "many common words", Rect(0, 0, 100, 12));
    CTextLine& last = AddLine(p, Rect(0, 12, 300, 12));
    AddWord(last, "plain", Rect(0, 12, 30, 12));
    nsPDFData::CTextWord& word = AddWord(last, "end", Rect(35, 12, 20, 12));
    word.spacesAfter = 0;
    c.lastWord(word);
    DocxTextStyles styles;
    const std::string xml = StyledParagraphXml(p, styles);
    EXPECT_EQ(CountOf(xml, tinyMark), c.tinyMark ? 1 : 0) << xml;
    // A paragraph that goes on in the next column: the part before the break does not end with
    // the last word, and keeps the tiny mark.
    last.opensNextColumn = 1;
    const std::string split = StyledParagraphXml(p, styles);
    ASSERT_EQ(CountOf(split, "<w:p>"), 2) << split;
    EXPECT_EQ(CountOf(split, tinyMark), c.tinyMark ? 2 : 1) << split;
    EXPECT_LT(split.find(tinyMark), split.find("<w:br w:type=\"column\"/>")) << split;
  }
}

// The full last line of a justified paragraph cut at its column's foot ends with a break, so
// that readers justify it; the paragraph names no style, whose size some readers would give the
// empty line the break leaves, and the line keeps no blank before the break.
TEST(ParagraphMarkup, JustifiedLastLineEndingWithBreak) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 24));
  p.alignment = nsPDFData::kAlignJustify;
  AddWord(AddLine(p, Rect(0, 0, 300, 12)), "many common words", Rect(0, 0, 300, 12));
  CTextLine& last = AddLine(p, Rect(0, 12, 300, 12));
  AddWord(last, "goes on", Rect(0, 12, 300, 12));
  DocxTextStyles styles;
  const std::string plain = StyledParagraphXml(p, styles);
  EXPECT_NE(plain.find("<w:pStyle"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("<w:br/>"), std::string::npos) << plain;

  last.endsWithBreak = 1;
  const std::string xml = StyledParagraphXml(p, styles);
  EXPECT_EQ(xml.find("<w:pStyle"), std::string::npos) << xml;
  EXPECT_NE(xml.find("goes on</w:t></w:r><w:r><w:br/></w:r></w:p>"), std::string::npos) << xml;
  // Only a justified paragraph's last line takes the break.
  p.alignment = nsPDFData::kAlignLeft;
  EXPECT_EQ(StyledParagraphXml(p, styles).find("<w:br/>"), std::string::npos);
}

// A word broken at a line's end goes on at the next line's start: its hyphen is an optional one,
// shown only where the reader ends a line, and no blank follows it, so that a paragraph that
// wraps anew reads the word whole. A hyphen before a capital (a name) stays, with its blank.
// A run smaller than its line's text and standing off its baseline is a superscript or a
// subscript, of the line's size (readers shrink it); the blank after it stays on the line.
TEST(ParagraphMarkup, SuperscriptsAndSubscriptsStandOffTheirLine) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 12));
  CTextLine& line = AddLine(p, Rect(0, 0, 300, 12));
  AddWord(line, "CO", Rect(0, 0, 16, 12)).baseline = 10;
  AddWord(line, "2", Rect(16, 2, 4, 7), 7).baseline = 11;
  AddWord(line, "km", Rect(24, 0, 16, 12)).baseline = 10;
  AddWord(line, "2", Rect(40, -2, 4, 7), 7).baseline = 5.5f;
  DocxTextStyles styles;
  const std::string xml = StyledParagraphXml(p, styles);
  EXPECT_NE(xml.find("<w:rPr><w:vertAlign w:val=\"subscript\"/></w:rPr><w:t>2</w:t>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t>2</w:t>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(CountOf(xml, "w:vertAlign"), 2) << xml;
}

TEST(ParagraphMarkup, AWordBrokenAtTheLineEndEndsInAnOptionalHyphen) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 48));
  CTextLine& first = AddLine(p, Rect(0, 0, 300, 12));
  AddWord(first, "a", Rect(0, 0, 10, 12));
  AddWord(first, "hyphen-", Rect(15, 0, 40, 12));
  CTextLine& second = AddLine(p, Rect(0, 12, 300, 12));
  AddWord(second, "ated", Rect(0, 12, 30, 12));
  AddWord(second, "Jean-", Rect(35, 12, 30, 12));
  CTextLine& third = AddLine(p, Rect(0, 24, 300, 12));
  AddWord(third, "Pierre", Rect(0, 24, 40, 12));
  AddWord(third, "www.harbour-", Rect(45, 24, 60, 12));
  AddWord(AddLine(p, Rect(0, 36, 300, 12)), "office.example", Rect(0, 36, 70, 12));
  DocxTextStyles styles;
  const std::string xml = StyledParagraphXml(p, styles);
  EXPECT_NE(xml.find("a hyphen</w:t><w:softHyphen/></w:r><w:r><w:t xml:space=\"preserve\">ated "),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("Jean- Pierre"), std::string::npos) << xml;
  // An address broken after one of its own hyphens keeps it, and nothing comes between.
  EXPECT_NE(xml.find("www.harbour-office.example"), std::string::npos) << xml;
  EXPECT_EQ(CountOf(xml, "<w:softHyphen/>"), 1);
}

// A paragraph names the look most of its text has as its style; its runs state only what
// differs, and neighbouring runs of the same properties become one run.
TEST(ParagraphMarkup, TextStyleCarriesTheCommonLookAndAlikeRunsJoin) {
  CTextLine column(nsPDFData::kTextParagraph);
  CTextLine& p = AddParagraph(column, Rect(0, 0, 300, 12));
  CTextLine& line = AddLine(p, Rect(0, 0, 300, 12));
  AddWord(line, "common", Rect(0, 0, 40, 12));
  AddWord(line, "look", Rect(45, 0, 30, 12));
  nsPDFData::CTextWord& red = AddWord(line, "red", Rect(80, 0, 20, 12));
  red.red = 1;
  AddWord(line, "again", Rect(105, 0, 30, 12)).spacesAfter = 0;
  DocxTextStyles styles;
  const std::string xml = StyledParagraphXml(p, styles);
  EXPECT_NE(xml.find("<w:pPr><w:pStyle w:val=\"BodyText1\"/>"), std::string::npos) << xml;
  // The paragraph ends with a word in the style's look, so its mark needs no size of its own.
  EXPECT_NE(xml.find("<w:ind w:left=\"0\"/></w:pPr>"), std::string::npos) << xml;
  // Two words and their gaps in one run without properties; the red word and its gap in one
  // run stating only the colour; then the last word.
  EXPECT_NE(xml.find("<w:r><w:t xml:space=\"preserve\">common look </w:t></w:r>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<w:r><w:rPr><w:color w:val=\"ff0000\"/></w:rPr>"
                     "<w:t xml:space=\"preserve\">red </w:t></w:r>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<w:t>again</w:t>"), std::string::npos) << xml;
  EXPECT_EQ(CountOf(xml, "<w:r>"), 3);
  EXPECT_EQ(xml.find("w:rFonts"), std::string::npos) << xml;

  // The style holds the look, and goes into the styles part before its end.
  const std::string part = styles.AddToStylesPart("<w:styles>\n</w:styles>");
  EXPECT_EQ(part,
            "<w:styles>\n\n\t<w:style w:type=\"paragraph\" w:customStyle=\"1\" "
            "w:styleId=\"BodyText1\"><w:name w:val=\"BodyText1\"/><w:basedOn w:val=\"Normal\"/>"
            "<w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" "
            "w:eastAsia=\"Arial\"/><w:color w:val=\"000000\"/><w:sz w:val=\"24\"/>"
            "<w:szCs w:val=\"24\"/></w:rPr></w:style>\n</w:styles>");
  // A paragraph of the same look names the same style.
  EXPECT_EQ(styles.StyleOf(LookOfWord(*nsPDFData::AsWord(line.words.front()))), "BodyText1");
}

}  // namespace

namespace {

// The markup of the one page of a job, a letter-sized page that `build` fills.
std::string LetterPageXml(void (*build)(nsPDFData::CTextPage&)) {
  auto page = fixture::MakePage(612, 792);
  build(*page);
  DocxRelationshipList rels;
  return BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, true, 1);
}

}  // namespace

TEST(SectionMarkup, ParagraphGoesOnAcrossTheColumnBreakInFramedColumns) {
  auto page = fixture::MakePage(612, 792);
  fixture::AddHeadingAndRunningColumns(*page);
  // The running paragraph opens with space before and an indented first line, and its word
  // before the break keeps a blank after it.
  CTextLine* running = nullptr;
  for (nsPDFData::CTextBase* b : page->blocks) {
    CTextLine* block = nsPDFData::AsLine(b);
    if (block != nullptr && block->framesColumns) {
      running = nsPDFData::AsLine(nsPDFData::AsLine(block->children.front())->children.front());
    }
  }
  ASSERT_NE(running, nullptr);
  running->spaceBefore = 6;
  running->firstLineIndent = 10;
  nsPDFData::AsWord(nsPDFData::AsLine(running->children.front())->words.back())->spacesAfter = 1;
  DocxRelationshipList rels;
  const std::string xml =
      BuildDocxPageXml(fixture::JobContext(0, u"/nonexistent"), rels, *page, true, 1);
  // One break, which opens the paragraph that goes on from the one before: readers leave the
  // lines after a break inside a paragraph ragged.
  ASSERT_EQ(CountOf(xml, "<w:br w:type=\"column\"/>"), 1) << xml;
  const std::size_t breakAt = xml.find("<w:br w:type=\"column\"/>");
  const std::size_t secondStart = xml.rfind("<w:p>", breakAt);
  const std::size_t firstStart = xml.rfind("<w:p>", secondStart - 1);
  const std::string first = xml.substr(firstStart, secondStart - firstStart);
  const std::string second = xml.substr(secondStart, xml.find("</w:p>", breakAt) - secondStart);
  // The first part's last line ends in a line break, so that it is justified too, with no
  // blank before it that would stop the text short of the edge.
  EXPECT_NE(first.find("<w:t>foot</w:t></w:r><w:r><w:br/>"), std::string::npos) << first;
  EXPECT_NE(first.find("<w:jc w:val=\"both\"/>"), std::string::npos);
  EXPECT_NE(first.find("w:before=\"120\""), std::string::npos) << first;
  EXPECT_NE(first.find("w:firstLine=\"200\""), std::string::npos) << first;
  // The second part starts with the break, in the same look, without space or indent.
  EXPECT_LT(second.find("w:type=\"column\""), second.find(">top<"));
  EXPECT_NE(second.find("<w:jc w:val=\"both\"/>"), std::string::npos);
  EXPECT_EQ(second.find("w:before="), std::string::npos) << second;
  EXPECT_EQ(second.find("w:firstLine="), std::string::npos) << second;
  EXPECT_EQ(second.find(">next<"), std::string::npos);
  // Every section of the page lies between the columns' margins: 72 pt on the left, 92 on the
  // right.
  const std::string margins = "w:left=\"1440\" w:right=\"1840\" w:gutter=\"0\"/>";
  EXPECT_EQ(CountOf(xml, "<w:pgMar "), 2);
  EXPECT_EQ(CountOf(xml, margins), 2) << xml;
  EXPECT_NE(xml.find("<w:col w:w=\"4000\" w:space=\"960\"/><w:col w:w=\"4000\"/>"),
            std::string::npos)
      << xml;
}

TEST(DocxPageMarkup, TablesOfAPageWithFramedColumnsCountFromItsMargin) {
  const std::string xml = LetterPageXml(fixture::AddRunningColumnsAndTableBelow);
  // Every section, the table's too, starts 72 pt in; the table at 100 pt is indented 28 pt.
  EXPECT_EQ(CountOf(xml, "<w:pgMar "), 3);
  EXPECT_EQ(CountOf(xml, "w:left=\"1440\" w:right=\"1840\" w:gutter=\"0\"/>"), 3) << xml;
  EXPECT_NE(xml.find("<w:tblInd w:w=\"560\" w:type=\"dxa\"/>"), std::string::npos) << xml;
}
