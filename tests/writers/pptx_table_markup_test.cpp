// Slide table markup in its small form: a line most cells draw comes from a table style of the
// job's and the cells write only the sides that differ (another line, or none); without such a
// line a line two cells share is written once; covered span positions carry only their merge marks,
// solid lines carry no dash, the cells' text has no indentation between its elements, their runs no
// black, other language or spelling mark, their paragraphs no single spacing, and their empty
// spacing paragraphs no end properties; the table still follows the DrawingML schema.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/page_builder.h"
#include "writers/pptx/slide_markup.h"

namespace {

using fixture::AddCell;
using fixture::AddTable;
using fixture::CountOf;

constexpr char kDrawingNamespace[] = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Every side of the cell ruled with the same thin black solid line.
void RuleAllSides(CLogicCell& cell) {
  for (int side : {kSideLeft, kSideRight, kSideTop, kSideBottom}) {
    fixture::SetBorder(cell, side, 0, 0, 0, kDashSolid, 0.5f);
  }
}

// xmllint's exit status checking `xml` against the DrawingML schema; -1 when it could not run.
int SchemaStatus(const std::filesystem::path& schemas, const std::string& xml) {
  TempDir dir;
  const std::filesystem::path file = dir / "table.xml";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
  const std::string command = "xmllint --noout --nonet --schema '" +
                              (schemas / "dml-main.xsd").string() + "' '" + file.string() +
                              "' >/dev/null 2>&1";
  const int result = std::system(command.c_str());
  return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

class SlideTableMarkup : public ::testing::Test {
 protected:
  // A 3 x 3 grid: a cell over the first two columns of row 1, a cell over rows 2 and 3 of the
  // first column, single cells elsewhere; every side ruled alike, except a red left side of the
  // cell in row 2, column 3. The cell in row 2, column 2 ends with 4 points of spacing.
  void SetUp() override {
    nsPDFData::CLogicTable& table = AddTable(column, {100, 120, 140, 160}, {50, 100, 150, 200});
    RuleAllSides(AddCell(table, 1, 1, 1, 2, "wide"));
    RuleAllSides(AddCell(table, 1, 3, 1, 3, "b"));
    RuleAllSides(AddCell(table, 2, 1, 3, 1, "tall"));
    CLogicCell& spaced = AddCell(table, 2, 2, 2, 2, "d");
    RuleAllSides(spaced);
    fixture::AddSpacer(*static_cast<nsPDFData::CTextLine*>(spaced.content.get()), 4);
    CLogicCell& red = AddCell(table, 2, 3, 2, 3, "e");
    RuleAllSides(red);
    fixture::SetBorder(red, kSideLeft, 255, 0, 0, kDashSolid, 0.5f);
    RuleAllSides(AddCell(table, 3, 2, 3, 2, "f"));
    RuleAllSides(AddCell(table, 3, 3, 3, 3, "g"));
    slide.AppendTableXml(xml, table);
  }

  std::unique_ptr<nsPDFData::CTextPage> page = fixture::MakePage();
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
};

TEST_F(SlideTableMarkup, CellsLeaveOutTheTableStyleLine) {
  // Every side but one draws the thin black line: the table takes it from the job's style, and
  // the red left side is the only line a cell writes, with its right side across it written in
  // full, as a reader may carry the left side over to it.
  EXPECT_EQ(CountOf(xml, "<a:tableStyleId>" + TableStyleId(0) + "</a:tableStyleId>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnL "), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnR "), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnT "), 0) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnB "), 0) << xml;
  EXPECT_EQ(CountOf(xml, "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"/>"), 6) << xml;
  EXPECT_EQ(CountOf(xml,
                    "<a:lnL w=\"6350\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                    "</a:lnL><a:lnR w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/>"
                    "</a:solidFill></a:lnR>"),
            1)
      << xml;
  EXPECT_EQ(CountOf(xml, "prstDash"), 0) << xml;  // solid is the default
  const std::string styles = job.tableStyles.BuildListXml();
  EXPECT_EQ(CountOf(styles, "<a:tblStyle "), 1) << styles;
  for (const char* border : {"left", "right", "top", "bottom", "insideH", "insideV"}) {
    EXPECT_EQ(CountOf(styles, std::string("<a:") + border +
                                  "><a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/>"
                                  "</a:solidFill></a:ln></a:" +
                                  border + ">"),
              1)
        << border;
  }
}

// A table whose lines are too mixed for a style: its cells write their own lines, a line two
// cells share once. Rows: black over the first, grey between them, black under the second.
TEST(SlideTableLines, SharedLinesAreWrittenOnceWithoutAStyle) {
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  nsPDFData::CLogicTable& table = AddTable(column, {50, 100, 150}, {100, 120, 140});
  for (int row : {1, 2}) {
    for (int col : {1, 2}) {
      CLogicCell& cell = AddCell(table, row, col, row, col, "x");
      const int grey = row == 1 ? 0 : 128;
      fixture::SetBorder(cell, kSideTop, grey, grey, grey, kDashSolid, 0.5f);
      fixture::SetBorder(cell, kSideBottom, 128 - grey, 128 - grey, 128 - grey, kDashSolid, 0.5f);
    }
  }
  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
  slide.AppendTableXml(xml, table);
  EXPECT_TRUE(job.tableStyles.Empty());
  EXPECT_EQ(CountOf(xml, "{2D5ABB26-0587-4C30-8999-92F81FD0307C}"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnT "), 2) << xml;  // the first row's; the second's is shared
  EXPECT_EQ(CountOf(xml, "<a:lnB "), 4) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnL"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "<a:lnR"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "noFill"), 0) << xml;
}

// In a table with a style line, a side without a line and a position no cell covers say that
// they have none, a dashed side makes the solid side across the cell name its dash, and tables
// with another common line get a style of their own while those with the same line share one.
TEST(SlideTableLines, SidesWithoutTheStyleLineSaySo) {
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  nsPDFData::CLogicTable& table = AddTable(column, {50, 100, 150}, {100, 120, 140, 160});
  for (int col : {1, 2, 3}) {
    CLogicCell& cell = AddCell(table, 1, col, 1, col, "x");
    RuleAllSides(cell);
    if (col == 2) fixture::SetBorder(cell, kSideTop, 0, 0, 0, kDashDash, 0.5f);
    if (col == 3) cell.borders.colors[kSideRight].alpha = 0;
  }
  CLogicCell& lower = AddCell(table, 2, 1, 2, 1, "y");  // row 2, columns 2 and 3 stay empty
  RuleAllSides(lower);
  nsPDFData::CLogicTable& thick = AddTable(column, {200, 250}, {100, 140});
  CLogicCell& boxed = AddCell(thick, 1, 1, 1, 1, "z");
  for (int side : {kSideLeft, kSideRight, kSideTop, kSideBottom}) {
    fixture::SetBorder(boxed, side, 0, 0, 0, kDashSolid, 2.0f);
  }

  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
  slide.AppendTableXml(xml, table);
  std::string again;
  slide.AppendTableXml(again, table);
  std::string thickXml;
  slide.AppendTableXml(thickXml, thick);

  EXPECT_EQ(CountOf(xml, "<a:lnR><a:noFill/></a:lnR>"), 3) << xml;  // a cell's and two fillers'
  EXPECT_EQ(CountOf(xml, "<a:lnL><a:noFill/></a:lnL>"), 2) << xml;
  EXPECT_EQ(CountOf(xml,
                    "<a:lnT w=\"6350\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                    "<a:prstDash val=\"sysDash\"/></a:lnT><a:lnB w=\"6350\"><a:solidFill>"
                    "<a:srgbClr val=\"000000\"/></a:solidFill><a:prstDash val=\"solid\"/>"
                    "</a:lnB>"),
            1)
      << xml;
  EXPECT_EQ(CountOf(again, TableStyleId(0)), 1) << again;
  EXPECT_EQ(CountOf(thickXml, TableStyleId(1)), 1) << thickXml;
  EXPECT_EQ(CountOf(thickXml, "<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\"/>"), 1)
      << thickXml;
  const std::string styles = job.tableStyles.BuildListXml();
  EXPECT_EQ(CountOf(styles, "<a:tblStyle "), 2) << styles;
  EXPECT_EQ(CountOf(styles, "<a:ln w=\"25400\">"), 6) << styles;
}

TEST_F(SlideTableMarkup, CoveredPositionsAndTextCarryNothingExtra) {
  EXPECT_EQ(CountOf(xml, "<a:tc hMerge=\"1\"/>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:tc vMerge=\"1\"/>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:tcPr "), 7) << xml;  // one per cell, none for covered positions
  EXPECT_EQ(CountOf(xml, "\n"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "\t"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "<a:p><a:pPr><a:lnSpc><a:spcPts val=\"400\"/></a:lnSpc></a:pPr></a:p>"), 1)
      << xml;
  EXPECT_EQ(CountOf(xml, "endParaRPr"), 0) << xml;
  // Single spacing is the cells' default.
  EXPECT_EQ(CountOf(xml, "<a:lnSpc>"), 1) << xml;  // the spacing paragraph's
  // Paragraph properties with nothing inside them close themselves.
  // A left margin of 0 is the cells' default too.
  EXPECT_EQ(CountOf(xml, "<a:p><a:pPr/><a:r>"), 7) << xml;
  EXPECT_EQ(CountOf(xml, "marL=\"0\"/>"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "></a:pPr>"), 1) << xml;  // the spacing paragraph's
  for (const char* text : {"wide", "b", "tall", "d", "e", "f", "g"}) {
    EXPECT_EQ(CountOf(xml, std::string("<a:t>") + text + "</a:t>"), 1) << text;
  }
}

// The first paragraph of a cell made with text.
nsPDFData::CTextLine& CellParagraph(CLogicCell& cell) {
  auto* content = static_cast<nsPDFData::CTextLine*>(cell.content.get());
  return *static_cast<nsPDFData::CTextLine*>(content->children.front());
}

// The words of a line.
std::vector<nsPDFData::CTextWord*> LineWords(nsPDFData::CTextLine& line) {
  std::vector<nsPDFData::CTextWord*> words;
  for (nsPDFData::CTextBase* word : line.words) {
    words.push_back(static_cast<nsPDFData::CTextWord*>(word));
  }
  return words;
}

// A cell's text is written without line breaks from the start, also where a run carries more
// than the plain look (an underline with its fill, a link, a line break, a tab), and the blanks of
// its text stay; its runs leave out black, the other language and the spelling mark, its
// paragraphs single spacing. A text box written after it on the same slide keeps its indented
// lines and every property.
TEST(SlideCellText, IsCompactWhereATextBoxIsIndented) {
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  nsPDFData::CLogicTable& table = AddTable(column, {100, 140}, {50, 250});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1, "see linked text");
  nsPDFData::CTextLine& paragraph = CellParagraph(cell);
  auto& line = *static_cast<nsPDFData::CTextLine*>(paragraph.children.front());
  std::vector<nsPDFData::CTextWord*> words = LineWords(line);
  ASSERT_EQ(words.size(), 3u);
  words[0]->format.underline = 1;
  words[0]->format.underlineKind = kUnderlineSingle;
  words[0]->spacesAfter = 2;
  words[1]->linkKind = kLinkWeb;
  words[1]->linkText = u"example.org";
  words[1]->spacesAfter = -1;  // the next word stands at a tab stop
  words[2]->red = 1;           // a red word keeps its colour
  line.endsWithBreak = true;
  nsPDFData::CTextLine& second = fixture::AddLine(paragraph, fixture::Rect(50, 120, 200, 10));
  fixture::AddWord(second, "more", fixture::Rect(50, 120, 30, 10), 10);

  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
  slide.AppendTableXml(xml, table);
  EXPECT_EQ(CountOf(xml, "\n"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "\t<"), 1) << xml;  // only the tab of the linked word's run text
  EXPECT_EQ(CountOf(xml, "<a:br></a:br>"), 1) << xml;
  EXPECT_EQ(
      CountOf(xml, "<a:uFill><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:uFill>"), 1)
      << xml;
  EXPECT_EQ(CountOf(xml, "<a:hlinkClick r:id=\"rId2\"/></a:rPr>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:t>see</a:t>"), 1) << xml;
  // Black text, the other language and the spelling mark are what a cell's runs leave out.
  EXPECT_EQ(CountOf(xml, "<a:rPr lang=\"en-US\" sz=\"1000\" u=\"sng\"><a:uFill>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:srgbClr val=\"000000\"/>"), 1) << xml;  // the underline's
  EXPECT_EQ(CountOf(xml, "<a:solidFill><a:srgbClr val=\"ff0000\"/></a:solidFill>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "altLang"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "dirty"), 0) << xml;
  EXPECT_EQ(CountOf(xml, "<a:p><a:pPr hangingPunct=\"0\"><a:tabLst>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:t>  </a:t>"), 1) << xml;

  nsPDFData::CTextLine box{nsPDFData::kTextParagraph};
  nsPDFData::CTextLine& boxParagraph = fixture::AddParagraph(box, fixture::Rect(50, 300, 200, 20));
  fixture::AddWord(fixture::AddLine(boxParagraph, fixture::Rect(50, 300, 200, 10)), "see",
                   fixture::Rect(50, 300, 30, 10), 10);
  std::string boxXml;
  slide.AppendParagraphsXml(boxXml, box, SlideParagraphsIn::kTextBox);
  EXPECT_NE(boxXml.find("\n\t\t\t\t\t\t\t\t<a:latin typeface=\"Arial\"/>"), std::string::npos)
      << boxXml;
  EXPECT_NE(boxXml.find("\n\t\t\t\t\t<a:p>"), std::string::npos) << boxXml;
  EXPECT_NE(boxXml.find("<a:pPr marL=\"0\""), std::string::npos) << boxXml;
  EXPECT_NE(boxXml.find("<a:spcPct val=\"100000\"/>"), std::string::npos) << boxXml;
  EXPECT_NE(
      boxXml.find("<a:rPr lang=\"en-US\" altLang=\"zh-CN\" sz=\"1000\" dirty=\"0\">"
                  "\n\t\t\t\t\t\t\t\t<a:solidFill>\n\t\t\t\t\t\t\t\t\t<a:srgbClr val=\"000000\"/>"),
      std::string::npos)
      << boxXml;
}

// A cell's word in the theme's minor face refers to the theme for its latin face, without the
// face's PANOSE numbers and pitch (its text in Latin letters leaves out the east Asian face). A
// text box's word in the same face names it in full.
TEST(SlideCellText, RefersToTheThemeFace) {
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  nsPDFData::CLogicTable& table = AddTable(column, {100, 140}, {50, 250});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1, "serif");
  nsPDFData::CTextWord& word =
      *LineWords(*static_cast<nsPDFData::CTextLine*>(CellParagraph(cell).children.front())).front();
  word.format.fontName = u"Times New Roman";
  word.format.faceOrigin = FaceOrigin::kDocument;

  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
  slide.AppendTableXml(xml, table);
  EXPECT_EQ(CountOf(xml, "<a:latin typeface=\"+mn-lt\"/></a:rPr>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "panose"), 0) << xml;

  nsPDFData::CTextLine box{nsPDFData::kTextParagraph};
  nsPDFData::CTextLine& boxParagraph = fixture::AddParagraph(box, fixture::Rect(50, 300, 200, 20));
  nsPDFData::CTextLine& boxLine = fixture::AddLine(boxParagraph, fixture::Rect(50, 300, 200, 10));
  fixture::AddWord(boxLine, "serif", fixture::Rect(50, 300, 30, 10), 10);
  LineWords(boxLine).front()->format = word.format;
  std::string boxXml;
  slide.AppendParagraphsXml(boxXml, box, SlideParagraphsIn::kTextBox);
  EXPECT_NE(boxXml.find("<a:latin typeface=\"Times New Roman\" panose=\""), std::string::npos)
      << boxXml;
  EXPECT_EQ(CountOf(boxXml, "+mn-lt"), 0) << boxXml;
}

// The markup of a one-cell table whose cell holds `paragraphs`, each one line of words in
// `face`, after an empty paragraph `spacer` points high (none for 0) when `spacer` is given; the
// first paragraph after it has `spaceBefore` points of space before it.
std::string OneCellTableXml(const std::vector<std::string>& paragraphs, float spacer = 0,
                            float spaceBefore = 0, const char16_t* face = u"Times New Roman") {
  nsPDFData::CTextLine column{nsPDFData::kTextParagraph};
  nsPDFData::CLogicTable& table = AddTable(column, {100, 300}, {50, 250});
  CLogicCell& cell = AddCell(table, 1, 1, 1, 1, paragraphs.front());
  auto& content = *static_cast<nsPDFData::CTextLine*>(cell.content.get());
  for (std::size_t p = 1; p < paragraphs.size(); ++p) {
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(content, content.rect);
    fixture::AddWord(fixture::AddLine(paragraph, content.rect), paragraphs[p],
                     fixture::Rect(100, 50, 40, 10), 10);
  }
  CellParagraph(cell).spaceBefore = spaceBefore;
  if (spacer > 0) {
    fixture::AddSpacer(content, spacer);
    content.children.insert(content.children.begin(), content.children.back());
    content.children.pop_back();
  }
  for (nsPDFData::CTextBase* object : content.children) {
    auto* paragraph = static_cast<nsPDFData::CTextLine*>(object);
    for (nsPDFData::CTextBase* line : paragraph->children) {
      for (nsPDFData::CTextWord* word : LineWords(*static_cast<nsPDFData::CTextLine*>(line))) {
        word->format.fontName = face;
      }
    }
  }
  PptxJobContext job;
  PptxSlideMarkup slide{job};
  std::string xml;
  slide.AppendTableXml(xml, table);
  return xml;
}

// An empty first paragraph of a cell becomes the cell's top margin, of its exact height in EMU
// (4.05 points are written as 405 hundredths, 51435 EMU), where text without space before it
// follows; elsewhere it stays a paragraph and the margin 0.
TEST(SlideCellText, LeadingSpacerBecomesTheTopMargin) {
  struct Case {
    float spacer;
    float spaceBefore;
    const char* marginTop;
    int spacerParagraphs;
  } const cases[] = {
      {4.05f, 0, "marT=\"51435\"", 0},
      {12, 0, "marT=\"152400\"", 0},
      {4.05f, 3, "marT=\"0\"", 1},  // the text's own space before stays as it is
      {0, 0, "marT=\"0\"", 0},
  };
  for (const Case& c : cases) {
    const std::string xml = OneCellTableXml({"624.69"}, c.spacer, c.spaceBefore);
    EXPECT_EQ(CountOf(xml, c.marginTop), 1) << xml;
    EXPECT_EQ(CountOf(xml, "<a:spcPts val=\"405\"/></a:lnSpc></a:pPr></a:p>"),
              c.spacer == 4.05f ? c.spacerParagraphs : 0)
        << xml;
    EXPECT_EQ(CountOf(xml, "<a:t>624.69</a:t>"), 1) << xml;
  }
}

// A cell's runs leave out their east Asian face where no character of their paragraph lies at
// or beyond the Latin blocks; a paragraph with one such character keeps it on every run, as does
// a run marked as Chinese text whatever its characters.
TEST(SlideCellText, NamesTheEastAsianFaceOnlyWhereTextMayUseIt) {
  struct Case {
    std::vector<std::string> paragraphs;
    const char16_t* face;
    int namedFaces;
  } const cases[] = {
      {{"624.69"}, u"Times New Roman", 0},
      {{"Caf\xC3\xA9 \xC8\xBA"}, u"Arial", 0},                // U+00E9 and U+023A, both Latin
      {{"\xE4\xB8\xAD\xE6\x96\x87"}, u"Times New Roman", 1},  // CJK
      {{"abc \xE4\xB8\xAD"}, u"Arial", 1},                // the Latin word and blank keep it too
      {{"\xE2\x80\x9Cquoted\xE2\x80\x9D"}, u"Arial", 1},  // curly quotes
      {{"\xC9\x90"}, u"Arial", 1},             // U+0250, the first character past the Latin blocks
      {{"abc", "\xE4\xB8\xAD"}, u"Arial", 1},  // each paragraph on its own
      {{"abc"}, u"\u5B8B\u4F53", 1},           // marked as Chinese text
  };
  for (const Case& c : cases) {
    const std::string xml = OneCellTableXml(c.paragraphs, 0, 0, c.face);
    EXPECT_EQ(CountOf(xml, "<a:ea "), c.namedFaces) << xml;
  }
}

TEST_F(SlideTableMarkup, FollowsTheSchema) {
  const std::filesystem::path schemas = OoxmlSchemasDir();
  if (schemas.empty() || std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no OOXML schema folder (BREVIK_OOXML_SCHEMAS) or no xmllint";
  }
  std::string document = xml;
  const std::string root = "<a:tbl>";
  ASSERT_EQ(document.compare(0, root.size(), root), 0);
  document.replace(0, root.size(), std::string("<a:tbl xmlns:a=\"") + kDrawingNamespace + "\">");
  EXPECT_EQ(SchemaStatus(schemas, document), 0) << document;
  const std::string styles = job.tableStyles.BuildListXml();
  EXPECT_EQ(SchemaStatus(schemas, styles), 0) << styles;
}

}  // namespace
