// Slide markup: sizes held inside the format's ranges, escaping of page text, fonts and link
// targets, tables that always match their grid, links to pages and shape numbering.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <regex>
#include <set>

#include "foundation/text.h"
#include "layout/flow/slide_line_breaks.h"
#include "support/package_check.h"
#include "writers/page_builder.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

namespace {

using fixture::AddCell;
using fixture::AddTable;
using fixture::CountOf;
using fixture::Rect;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

bool WellFormed(const std::string& xml) {
  pugi::xml_document document;
  return document.load_string(xml.c_str());
}

TEST(PptxUnits, ValuesStayInsideTheFormatsRanges) {
  struct Case {
    std::string (*format)(float);
    float points;
    const char* text;
  };
  const Case cases[] = {
      {pptx::PointsToEmuText, 612, "7772400"},  {pptx::PointsToEmuText, 595.276f, "7560005"},
      {pptx::PointsToEmuText, -72, "-914400"},  {pptx::PointsToEmuText, 1e30f, "2147483647"},
      {pptx::PositiveEmuText, -3, "0"},         {pptx::SlideSideText, 0, "914400"},
      {pptx::SlideSideText, 20, "914400"},      {pptx::SlideSideText, 792, "10058400"},
      {pptx::SlideSideText, 14400, "51206400"}, {pptx::FontSizeText, 10.5f, "1050"},
      {pptx::FontSizeText, 0.2f, "100"},        {pptx::FontSizeText, 9000, "400000"},
      {pptx::CharSpacingText, -0.5f, "-50"},    {pptx::CharSpacingText, -9000, "-400000"},
      {pptx::SpacingPointsText, 14.5f, "1450"}, {pptx::SpacingPointsText, 5000, "158400"},
      {pptx::SpacingPointsText, -4, "0"},       {pptx::SpacingPercentText, 150, "150000"},
      {pptx::TextMarginText, -5, "0"},          {pptx::TextIndentText, -15, "-190500"},
      {pptx::LineWidthText, 2000, "20116800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.format(c.points), c.text);
  }
  EXPECT_EQ(pptx::OpacityText(255), "100000");
  EXPECT_EQ(pptx::OpacityText(1000), "100000");
}

class SlideMarkup : public ::testing::Test {
 protected:
  std::unique_ptr<nsPDFData::CTextPage> page = fixture::MakePage();
  PptxJobContext job;
  PptxSlideMarkup slide{job};
};

TEST_F(SlideMarkup, RunsEscapeTextFontsAndLinkTargets) {
  CTextLine& paragraph = fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "a&b<c\"d linked");
  CTextLine& line = *nsPDFData::AsLine(paragraph.children.front());
  auto* first = nsPDFData::AsWord(line.words.front());
  first->format.fontName = u"Odd\"Face&<";
  first->format.size = 0.01f;
  auto* second = nsPDFData::AsWord(line.words.back());
  second->linkKind = kLinkWeb;
  second->linkText = u"example.org/?a=1&b=\"2\"";
  const std::string xml = slide.BuildSlideXml(*page);
  // The word and the blank after it share their look: one run.
  EXPECT_NE(xml.find("<a:t>a&amp;b&lt;c\"d </a:t>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("typeface=\"Odd&quot;Face&amp;&lt;\""), std::string::npos);
  EXPECT_NE(xml.find("sz=\"100\""), std::string::npos);  // never below the format's 1 point
  EXPECT_TRUE(WellFormed(xml));
  const std::string rels = slide.BuildRelationshipsXml();
  EXPECT_NE(rels.find("Target=\"http://example.org/?a=1&amp;b=&quot;2&quot;\" "
                      "TargetMode=\"External\""),
            std::string::npos)
      << rels;
}

// An address with a scheme of its own, in any case, keeps it: "http://" before "ftp://" made a
// target that is no address at all.
TEST_F(SlideMarkup, LinkTargetsWithASchemeKeepIt) {
  CTextLine& paragraph = fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "files home");
  CTextLine& line = *nsPDFData::AsLine(paragraph.children.front());
  auto* files = nsPDFData::AsWord(line.words.front());
  files->linkKind = kLinkWeb;
  files->linkText = u"ftp://x.example/pub/";
  auto* home = nsPDFData::AsWord(line.words.back());
  home->linkKind = kLinkWeb;
  home->linkText = u"HTTPS://Y.EXAMPLE/";
  slide.BuildSlideXml(*page);
  const std::string rels = slide.BuildRelationshipsXml();
  EXPECT_NE(rels.find("Target=\"ftp://x.example/pub/\""), std::string::npos) << rels;
  EXPECT_NE(rels.find("Target=\"HTTPS://Y.EXAMPLE/\""), std::string::npos) << rels;
}

// Text and faces beyond ASCII reach the part as UTF-8: a surrogate pair is one character, a lone
// half is dropped.
TEST_F(SlideMarkup, TextBeyondAsciiIsWrittenAsUtf8) {
  CTextLine& paragraph = fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "x");
  auto* word = nsPDFData::AsWord(nsPDFData::AsLine(paragraph.children.front())->words.front());
  word->text = u"\u00e9\U0001D11E\xD800z";
  word->format.fontName = u"\u5B8B\u4F53";
  const std::string xml = slide.BuildSlideXml(*page);
  EXPECT_NE(xml.find("<a:t>\xC3\xA9\xF0\x9D\x84\x9Ez"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<a:ea typeface=\"\xE5\xAE\x8B\xE4\xBD\x93\"/>"), std::string::npos);
  EXPECT_NE(xml.find("lang=\"zh-CN\""), std::string::npos);  // a Chinese face's run
  EXPECT_TRUE(WellFormed(xml));
}

TEST_F(SlideMarkup, NeighbouringRunsOfOneLookAreJoined) {
  struct Case {
    const char* name;
    std::function<void(CTextWord&)> change;  // applied to the middle word
    int runs;
  };
  const Case cases[] = {
      {"all alike", [](CTextWord&) {}, 1},
      {"bold middle", [](CTextWord& w) { w.format.bold = 1; }, 3},
      {"larger middle", [](CTextWord& w) { w.format.size += 2; }, 3},
      {"red middle", [](CTextWord& w) { w.red = 1; }, 3},
      {"other face in the middle", [](CTextWord& w) { w.format.fontName = u"Georgia"; }, 3},
      {"linked middle",
       [](CTextWord& w) {
         w.linkKind = kLinkWeb;
         w.linkText = u"example.org";
       },
       3},
  };
  for (const Case& c : cases) {
    std::unique_ptr<nsPDFData::CTextPage> casePage = fixture::MakePage();
    PptxJobContext caseJob;
    PptxSlideMarkup caseSlide{caseJob};
    CTextLine& paragraph = fixture::AddTextBlock(*casePage, Rect(72, 72, 200, 12), "one two three");
    CTextLine& line = *nsPDFData::AsLine(paragraph.children.front());
    c.change(*nsPDFData::AsWord(*std::next(line.words.begin())));
    const std::string xml = caseSlide.BuildSlideXml(*casePage);
    EXPECT_EQ(CountOf(xml, "<a:r>"), c.runs) << c.name << "\n" << xml;
    EXPECT_EQ(CountOf(xml, "<a:t>"), c.runs) << c.name;
    std::string text;
    for (std::size_t at = xml.find("<a:t>"); at != std::string::npos;
         at = xml.find("<a:t>", at + 1))
      text += xml.substr(at + 5, xml.find("</a:t>", at) - at - 5);
    EXPECT_EQ(text, "one two three") << c.name;
    EXPECT_TRUE(WellFormed(xml)) << c.name;
  }
}

// A word broken at its hyphen at a line's end goes on at the next line's start: its hyphen is an
// optional one, shown only where the reader ends a line there, and no blank splits the word. A
// hyphen that belongs to its word ("Jean-" before "Pierre") stays as it is.
TEST_F(SlideMarkup, AWordBrokenAtTheLineEndEndsInAnOptionalHyphen) {
  CTextLine& block = fixture::AddBlock(*page, Rect(72, 72, 300, 36));
  CTextLine& column = fixture::AddColumn(block, Rect(72, 72, 300, 36));
  CTextLine& p = fixture::AddParagraph(column, Rect(72, 72, 300, 36));
  CTextLine& first = fixture::AddLine(p, Rect(72, 72, 300, 12));
  fixture::AddWord(first, "a", Rect(72, 72, 10, 12));
  fixture::AddWord(first, "hyphen-", Rect(87, 72, 40, 12));
  CTextLine& second = fixture::AddLine(p, Rect(72, 84, 300, 12));
  fixture::AddWord(second, "ated", Rect(72, 84, 30, 12));
  fixture::AddWord(second, "Jean-", Rect(107, 84, 30, 12));
  fixture::AddWord(fixture::AddLine(p, Rect(72, 96, 300, 12)), "Pierre", Rect(72, 96, 40, 12))
      .spacesAfter = 0;
  const std::string xml = slide.BuildSlideXml(*page);
  std::string text;
  for (std::size_t at = xml.find("<a:t>"); at != std::string::npos; at = xml.find("<a:t>", at + 1))
    text += xml.substr(at + 5, xml.find("</a:t>", at) - at - 5);
  EXPECT_EQ(text,
            "a hyphen\xC2\xAD"
            "ated Jean- Pierre")
      << xml;
  EXPECT_TRUE(WellFormed(xml));
}

TEST_F(SlideMarkup, MailLinksGetTheirSchemeOnce) {
  CTextLine& paragraph = fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "one two three");
  CTextLine& line = *nsPDFData::AsLine(paragraph.children.front());
  const WString targets[] = {u"me@example.org", u"mailto:you@example.org", u"me@example.org"};
  int i = 0;
  for (nsPDFData::CTextBase* object : line.words) {
    auto* word = nsPDFData::AsWord(object);
    word->linkKind = kLinkMail;
    word->linkText = targets[i++];
  }
  slide.BuildSlideXml(*page);
  const std::string rels = slide.BuildRelationshipsXml();
  EXPECT_EQ(CountOf(rels, "Target=\"mailto:me@example.org\""), 1);  // one relationship, shared
  EXPECT_EQ(CountOf(rels, "Target=\"mailto:you@example.org\""), 1);
  EXPECT_EQ(CountOf(rels, "mailto:mailto:"), 0);
}

// A 2 x 3 grid whose first row is one cell over two columns and a third column no cell covers,
// and whose second row has a single cell in its last column: every row still has three cells.
TEST_F(SlideMarkup, TablesFillEveryGridPosition) {
  CTextLine column(nsPDFData::kTextParagraph);
  nsPDFData::CLogicTable& table = AddTable(column, {100, 120, 150}, {50, 100, 150, 200});
  CLogicCell& wide = AddCell(table, 1, 1, 1, 2, "wide");
  fixture::SetBorder(wide, kSideTop, 255, 0, 0, kDashDot, 0.5f);
  AddCell(table, 2, 3, 2, 3, "last");
  AddCell(table, 0, 1, 3, 9, "");  // no room in the grid: left out
  std::string xml;
  slide.AppendTableXml(xml, table);
  EXPECT_EQ(CountOf(xml, "<a:gridCol "), 3);
  EXPECT_EQ(CountOf(xml, "<a:tr "), 2);
  EXPECT_NE(xml.find("<a:tr h=\"254000\">"), std::string::npos);  // 20 pt
  EXPECT_NE(xml.find("<a:tr h=\"381000\">"), std::string::npos);  // 30 pt, no first-column cell
  const std::regex row("<a:tr [^>]*>([\\s\\S]*?)</a:tr>");
  int rows = 0;
  for (std::sregex_iterator it(xml.begin(), xml.end(), row), end; it != end; ++it, ++rows) {
    const std::string cells = (*it)[1].str();
    EXPECT_EQ(CountOf(cells, "<a:tc>") + CountOf(cells, "<a:tc "), 3) << cells;
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(CountOf(xml, "gridSpan=\"2\""), 1);
  EXPECT_EQ(CountOf(xml, "hMerge=\"1\""), 1);
  EXPECT_EQ(CountOf(xml, ">wide<"), 1);  // only the merged cell's origin holds its text
  EXPECT_EQ(CountOf(xml, "outside"), 0);
  EXPECT_NE(xml.find("<a:lnT w=\"6350\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                     "<a:prstDash val=\"dot\"/></a:lnT>"),
            std::string::npos)
      << xml;
  EXPECT_TRUE(WellFormed(xml));
}

TEST(PptxCellMarkup, SidesAndFills) {
  auto fill = [](double red, double green, double blue, double alpha) {
    std::string xml = "<";
    AppendCellFillXml(xml, red, green, blue, alpha);
    return xml;
  };
  std::string side = "<";
  AppendCellBorderXml(side, "a:lnL", 1, kDashSolid, RgbaColor{0, 0, 0, 0});
  EXPECT_EQ(side, "<");
  EXPECT_EQ(DrawingDashName(static_cast<DashClass>(7)), "solid");
  EXPECT_EQ(fill(240, 240, 240, 255), "<");  // the page's white
  EXPECT_EQ(fill(10, 10, 10, 0), "<");       // no fill
  EXPECT_EQ(fill(225, 240, 240, 255), "<<a:solidFill><a:srgbClr val=\"E1F0F0\"/></a:solidFill>");
}

// Converting PDF pages 3 and 5: a picture linking to page 5 jumps to slide 2, one linking to
// page 4 (not in the job) is a plain picture.
TEST_F(SlideMarkup, PageLinksNameSlidesOfTheJobOnly) {
  job.pageCount = 2;
  job.pdfPages = {3, 5};
  const std::vector<std::uint8_t> jpeg = fixture::MakeJpeg(4, 4, 10, 20, 30);
  ImageItem& inJob = fixture::AddPicture(*page, Rect(10, 10, 20, 20), jpeg, 1);
  inJob.linkKind = kLinkPage;
  inJob.linkText = u"5";
  ImageItem& outside = fixture::AddPicture(*page, Rect(40, 10, 20, 20), jpeg, 2);
  outside.linkKind = kLinkPage;
  outside.linkText = u"4";
  DrawGroup& group = fixture::AddPolyline(*page, {0, 0, 50, 0, 50, 50}, 3);
  group.linkKind = kLinkPage;
  group.linkText = u"4";
  job.workFolder = u"/nonexistent";
  const std::string xml = slide.BuildSlideXml(*page);
  EXPECT_EQ(CountOf(xml, "<a:hlinkClick "), 1) << xml;
  EXPECT_EQ(CountOf(xml, "action=\"ppaction://hlinksldjump\""), 1);
  const std::string rels = slide.BuildRelationshipsXml();
  EXPECT_EQ(CountOf(rels, "Target=\"slide2.xml\""), 1) << rels;
  EXPECT_EQ(CountOf(rels, "slide4.xml"), 0);
  EXPECT_EQ(CountOf(rels, "/relationships/image\""), 2);
  EXPECT_TRUE(job.writeFailed);  // the media folder does not exist
}

// Every shape of a slide has its own id, and none takes the shape tree's 1; the picture count
// runs on over the job's slides.
TEST_F(SlideMarkup, ShapeIdsAreUniqueOnASlide) {
  const std::vector<std::uint8_t> jpeg = fixture::MakeJpeg(4, 4, 10, 20, 30);
  fixture::AddPicture(*page, Rect(10, 10, 20, 20), jpeg, 2);
  fixture::AddPolyline(*page, {0, 0, 50, 0, 50, 50, 0, 0}, 1);
  fixture::AddTextBlock(*page, Rect(72, 300, 200, 12), "some text");
  fixture::AddTextBox(*page, Rect(72, 400, 100, 12), "vertical", 90);
  auto* object = fixture::BuilderArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  fixture::FillGrid(AddTable(*object, {500, 520}, {72, 172}));
  auto* item = fixture::BuilderArena().Make<CFloatItem>();
  item->object = object;
  page->floatItems.push_back(item);
  job.workFolder = u"/nonexistent";
  job.pictureCount = 4;  // earlier slides' pictures
  const std::string xml = slide.BuildSlideXml(*page);
  std::multiset<std::string> ids;
  const std::regex id("<p:cNvPr id=\"(\\d+)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), id), end; it != end; ++it) {
    ids.insert((*it)[1].str());
  }
  EXPECT_EQ(ids.size(), 6u);  // the tree and five shapes
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << xml;
  EXPECT_EQ(CountOf(xml,
                    "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                    "table\"><a:tbl>"),
            1);
  EXPECT_NE(xml.find("rot=\"16200000\""), std::string::npos);  // turned by 90 degrees
  EXPECT_NE(slide.BuildRelationshipsXml().find("Target=\"../media/5image.jpeg\""),
            std::string::npos);
  // Freeform before the picture: painted first, stacked below it.
  EXPECT_LT(xml.find("name=\"Freeform"), xml.find("name=\"Picture"));
}

TEST(PptxParagraphs, SpacersAndEmptyBoxesStayValid) {
  auto page = fixture::MakePage();
  CTextLine& block = fixture::AddBlock(*page, Rect(72, 72, 200, 100));
  CTextLine& column = fixture::AddColumn(block, Rect(72, 72, 200, 100));
  fixture::AddSpacer(column, 12);
  fixture::AddBlock(*page, Rect(72, 200, 200, 100));  // a block without containers
  PptxJobContext job;
  PptxSlideMarkup slide(job);
  const std::string xml = slide.BuildSlideXml(*page);
  // The leading spacer is dropped; the text body still holds a paragraph.
  EXPECT_EQ(CountOf(xml, "<a:p>"), 1) << xml;
  EXPECT_EQ(CountOf(xml, "<a:spcPts"), 0);
  EXPECT_EQ(BuildSpacerParagraphXml(7.5f).find("<a:spcPts val=\"750\"/>") == std::string::npos,
            false);
}

// Ten points per character, whatever the font.
bool TenPerCharacter(const WString& text, const WString&, float, bool, bool, float& width,
                     float& height) {
  width = 10.0f * static_cast<float>(text.size());
  height = 12;
  return true;
}

TEST(PptxParagraphs, LeadingWordStopsAtBlanksAndIdeographs) {
  struct Case {
    const char* words;  // the line's words; a word ending in "+" has no blank after it
    float width;
  };
  const Case cases[] = {
      {"ab cd", 20},                     // up to the first blank
      {"ab+ cd", 40},                    // a word continued by the next
      {"ab\xe4\xb8\xad", 20},            // "ab" and an ideograph: "ab"
      {"\xe4\xb8\xad\xe6\x96\x87", 10},  // an ideograph first: that one alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    nsPDFData::CTextLine line(nsPDFData::kTextLine);
    float x = 0;
    std::string rest = c.words;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      std::string word = rest.substr(0, blank);
      rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
      const bool joined = !word.empty() && word.back() == '+';
      if (joined) word.pop_back();
      nsPDFData::CTextWord& added = fixture::AddWord(line, word, Rect(x, 0, 20, 10));
      added.spacesAfter = joined ? 0 : 1;
      x += 30;
    }
    EXPECT_FLOAT_EQ(MeasureLeadingWord(&TenPerCharacter, line), c.width);
  }
}

// A line that ends with room for the next line's first word was ended on purpose: it gets an
// explicit break; a line that ends at the box's edge wraps by itself.
TEST(PptxParagraphs, BreaksOnlyWhereTheNextWordWouldHaveFitted) {
  struct Case {
    float firstLineWidth;
    int breaks;
  };
  for (const Case& c : {Case{60, 1}, Case{185, 0}}) {
    auto page = fixture::MakePage();
    nsPDFData::CTextLine& paragraph =
        fixture::AddTextBlock(*page, Rect(72, 72, 200, 24), "short line");
    nsPDFData::CTextLine* first = nsPDFData::AsLine(paragraph.children.front());
    first->rect.width = c.firstLineWidth;
    nsPDFData::CTextLine& second = fixture::AddLine(paragraph, Rect(72, 84, 100, 12));
    fixture::AddWord(second, "next", Rect(72, 84, 30, 12));
    page->measureCallback = &TenPerCharacter;
    MarkSlideLineBreaks(*page);
    PptxJobContext job;
    PptxSlideMarkup slide(job);
    EXPECT_EQ(CountOf(slide.BuildSlideXml(*page), "<a:br></a:br>"), c.breaks) << c.firstLineWidth;
  }
}

}  // namespace
