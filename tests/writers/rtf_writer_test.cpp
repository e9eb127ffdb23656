// Whole RTF documents: tables of fonts and colours, sections and columns, pages with every kind
// of object, saving, and the same text from the same pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "foundation/text.h"
#include "page_builder.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/rtf/rtf_writer.h"

namespace {

using fixture::Rect;

class CountingIds final : public RtfIdSource {
 public:
  int NextId() override { return next_++; }

 private:
  int next_ = 7;
};

bool Balanced(const std::string& text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '{') {
      ++depth;
    } else if (text[i] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The text of a one-page job of a letter-sized page from text, which `build` fills.
std::string WrittenLetterPage(const std::function<void(nsPDFData::CTextPage&)>& build,
                              RtfPageSource source = RtfPageSource::kText) {
  TempDir dir;
  CRtfWriter writer(source, std::make_unique<CountingIds>());
  WriterJob job;
  job.outputPath = Utf8ToWide((dir / "page.rtf").string());
  job.pageCount = 1;
  job.measure = &MeasureText;
  if (!writer.Begin(job)) return std::string();
  auto page = fixture::MakePage(612, 792);
  build(*page);
  writer.AddPage(*page, 1);
  if (!writer.End()) return std::string();
  return ReadFile(dir / "page.rtf");
}

// A page with a two-column block, a table, a link, a drawing, a picture and a text box. The
// columns of recognised pages hold lines and tables themselves, not paragraphs.
std::unique_ptr<nsPDFData::CTextPage> BusyPage(bool recognised) {
  auto page = fixture::MakePage();
  nsPDFData::CTextLine& heading =
      fixture::AddTextBlock(*page, Rect(72, 72, 300, 14), "Caf\xC3\xA9 {brace} \xE4\xB8\xAD");
  if (recognised) {
    nsPDFData::CTextLine* headingColumn =
        nsPDFData::AsLine(nsPDFData::AsLine(page->blocks.front())->children.front());
    nsPDFData::CTextBase* line = heading.children.front();
    heading.children.clear();
    headingColumn->children.clear();
    headingColumn->children.push_back(line);
  }
  nsPDFData::CTextLine& block = fixture::AddBlock(*page, Rect(72, 100, 468, 100));
  nsPDFData::CTextLine& left = fixture::AddColumn(block, Rect(72, 100, 216, 100));
  nsPDFData::CTextLine& right = fixture::AddColumn(block, Rect(324, 100, 216, 100));
  nsPDFData::CTextLine& paragraph =
      recognised ? left : fixture::AddParagraph(left, Rect(72, 100, 216, 14));
  nsPDFData::CTextLine& line = fixture::AddLine(paragraph, Rect(72, 100, 216, 14));
  nsPDFData::CTextWord& word = fixture::AddWord(line, "link", Rect(72, 100, 30, 14));
  word.linkKind = kLinkWeb;
  word.linkText = u"http://example.org/a b}{\\x";
  word.red = 1;
  word.format.fontName = u"Sch\u00f6n;Sans";
  nsPDFData::CLogicTable& table = fixture::AddTable(right, {100, 120, 140}, {324, 400, 540});
  table.rect = Rect(324, 100, 216, 40);
  fixture::FillGrid(table);
  if (recognised) {
    nsPDFData::CTextLine* holder = nsPDFData::AsLine(right.children.front());
    holder->children.clear();
    right.children.clear();
    right.children.push_back(&table);
  }
  fixture::AddPolyline(*page, {10, 10, 30, 10}, 1);
  fixture::AddPicture(*page, Rect(100, 300, 30, 20), fixture::MakeJpeg(4, 4, 200, 10, 10), 2);
  fixture::AddTextBox(*page, Rect(400, 600, 100, 20), "boxed", 90);
  return page;
}

std::string Convert(RtfPageSource source, const std::filesystem::path& path, int pages,
                    std::unique_ptr<RtfIdSource> ids = std::make_unique<CountingIds>()) {
  CRtfWriter writer(source, std::move(ids));
  WriterJob job;
  job.outputPath = Utf8ToWide(path.string());
  job.pageCount = pages;
  job.measure = &MeasureText;
  EXPECT_TRUE(writer.Begin(job));
  for (int i = 1; i <= pages; ++i) {
    auto page = BusyPage(source == RtfPageSource::kRecognised);
    writer.AddPage(*page, i);
  }
  EXPECT_TRUE(writer.End());
  return ReadFile(path);
}

TEST(RtfDocument, BusyPagesGiveAsciiBalancedRepeatableText) {
  TempDir dir;
  for (RtfPageSource source : {RtfPageSource::kText, RtfPageSource::kRecognised}) {
    const std::string first = Convert(source, dir / "a.rtf", 2);
    const std::string second = Convert(source, dir / "b.doc", 2);
    EXPECT_EQ(first, second);
    // The writer's own shape ids come out the same from one conversion to the next too.
    EXPECT_EQ(Convert(source, dir / "c.rtf", 2, MakeRandomRtfIdSource()),
              Convert(source, dir / "d.rtf", 2, MakeRandomRtfIdSource()));
    EXPECT_TRUE(Balanced(first));
    EXPECT_EQ(first.rfind("{\\rtf1\\ansi\\ansicpg936 {\\fonttbl {\\f0\\fnil\\fcharset0 Arial;}", 0),
              0u);
    EXPECT_NE(first.find("Sch\\u246?nSans;}"), std::string::npos);
    EXPECT_NE(first.find("Caf\\u233?"), std::string::npos);
    EXPECT_NE(first.find("HYPERLINK http://example.org/a%20b\\}\\{\\\\x }"), std::string::npos);
    EXPECT_NE(first.find("\\margl0\\margr0\\margt0\\margb0\\paperw12240\\paperh15840"),
              std::string::npos);
    EXPECT_NE(first.find("\\sect\\sectd\\sbkpage\\paperw12240\\paperh15840"), std::string::npos);
    EXPECT_NE(first.find("\\cols2"), std::string::npos);
    EXPECT_NE(first.find("\\column"), std::string::npos);
    EXPECT_NE(first.find("\\jpegblip"), std::string::npos);
    EXPECT_NE(first.find("{\\colortbl ;\\red0\\green0\\blue0;"), std::string::npos);
    EXPECT_EQ(first.find("{\\stylesheet") != std::string::npos, source == RtfPageSource::kText);
  }
}

TEST(RtfDocument, TextPagesPlaceColumnsAndSections) {
  TempDir dir;
  const std::string rtf = Convert(RtfPageSource::kText, dir / "c.rtf", 2);
  EXPECT_NE(rtf.find("\\cols2\\colno1\\colw4320\\colsr720\\colno2\\colw4320"), std::string::npos);
  EXPECT_NE(rtf.find("\\sect\\sectd\\sbknone"), std::string::npos);
  EXPECT_NE(rtf.find("\\f1\\fs24\\cf2\\b0\\i0"), std::string::npos);
}

TEST(RtfDocument, ParagraphGoesOnAcrossTheColumnBreakInFramedColumns) {
  const std::string rtf = WrittenLetterPage(fixture::AddHeadingAndRunningColumns);
  // One break, between the two columns' words. Readers leave the lines after a break inside a
  // paragraph ragged, so the justified paragraph is written as two: the first ends its last line
  // with a line break, the second, of the same look, opens with the column break. Both sections
  // take the columns' margins.
  const std::size_t foot = rtf.find("foot");
  const std::size_t top = rtf.find("top", foot);
  const std::size_t columnBreak = rtf.find("\\column", foot);
  ASSERT_NE(columnBreak, std::string::npos);
  EXPECT_EQ(rtf.find("\\column", columnBreak + 1), std::string::npos);
  EXPECT_LT(columnBreak, top);
  const std::size_t split = rtf.find("\\line\\par\\pard\\qj", foot);
  EXPECT_LT(split, columnBreak) << rtf;
  EXPECT_EQ(rtf.find("\\par", foot), split + std::string("\\line").size());
  const std::string margins = "\\marglsxn1440\\margrsxn1840";
  const std::size_t first = rtf.find(margins);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(rtf.find(margins, first + 1), std::string::npos);
}

TEST(RtfDocument, JustifiedLastLineEndingWithBreakKeepsItsEmptyLineTiny) {
  // A justified paragraph whose full last line the page cut: the line ends with a break, without
  // the blank before it, and the paragraph takes the style of the least size, as its mark does.
  const auto build = [](nsPDFData::CTextPage& page, bool cut) {
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 24));
    nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(72, 100, 448, 24));
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, Rect(72, 100, 448, 24));
    paragraph.alignment = nsPDFData::kAlignJustify;
    fixture::AddWord(fixture::AddLine(paragraph, Rect(72, 100, 448, 12)), "full",
                     Rect(72, 100, 448, 12));
    nsPDFData::CTextLine& last = fixture::AddLine(paragraph, Rect(72, 112, 448, 12));
    fixture::AddWord(last, "cut", Rect(72, 112, 448, 12));
    last.endsWithBreak = cut ? 1 : 0;
  };
  const std::string cut =
      WrittenLetterPage([&build](nsPDFData::CTextPage& page) { build(page, true); });
  EXPECT_NE(cut.find("\\pard\\s4\\qj"), std::string::npos) << cut;
  EXPECT_NE(cut.find("cut\\line{\\fs2\\par}"), std::string::npos) << cut;
  const std::string whole =
      WrittenLetterPage([&build](nsPDFData::CTextPage& page) { build(page, false); });
  EXPECT_EQ(whole.find("\\pard\\s4"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("\\line"), std::string::npos) << whole;
}

TEST(RtfDocument, AWordBrokenAtTheLineEndEndsInAnOptionalHyphen) {
  // The hyphen shows only where the reader ends a line, and no blank follows it; a hyphen before
  // a capital stays.
  const std::string rtf = WrittenLetterPage([](nsPDFData::CTextPage& page) {
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 36));
    nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(72, 100, 448, 36));
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, Rect(72, 100, 448, 36));
    fixture::AddWord(fixture::AddLine(paragraph, Rect(72, 100, 448, 12)), "hyphen-",
                     Rect(72, 100, 40, 12));
    nsPDFData::CTextLine& second = fixture::AddLine(paragraph, Rect(72, 112, 448, 12));
    fixture::AddWord(second, "ated", Rect(72, 112, 30, 12));
    fixture::AddWord(second, "Jean-", Rect(107, 112, 30, 12));
    nsPDFData::CTextLine& third = fixture::AddLine(paragraph, Rect(72, 124, 448, 12));
    fixture::AddWord(third, "Pierre", Rect(72, 124, 40, 12));
    fixture::AddWord(third, "www.harbour-", Rect(117, 124, 60, 12));
    fixture::AddWord(fixture::AddLine(paragraph, Rect(72, 136, 448, 12)), "office.example",
                     Rect(72, 136, 70, 12));
  });
  // An address broken after one of its own hyphens keeps it, and no blank follows.
  EXPECT_NE(
      rtf.find("www.harbour-\\f0\\fs24\\cf1\\b0\\i0\\kerning0\\charscalex100\\expnd0\\expndtw0 "
               "office.example"),
      std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("hyphen\\-"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("hyphen\\- "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("Jean-\\charscalex100\\expnd0\\expndtw0  "), std::string::npos) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "\\-"), 1);
}

// A run smaller than its line's text and standing above or below its baseline is a superscript
// or a subscript, of the line's size (readers shrink it); the text after it, and the next line,
// stand on the line.
TEST(RtfDocument, SuperscriptsAndSubscriptsStandOffTheirLine) {
  const std::string rtf = WrittenLetterPage([](nsPDFData::CTextPage& page) {
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 24));
    nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(72, 100, 448, 24));
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, Rect(72, 100, 448, 24));
    nsPDFData::CTextLine& first = fixture::AddLine(paragraph, Rect(72, 100, 448, 12));
    fixture::AddWord(first, "H", Rect(72, 100, 8, 12)).baseline = 110;
    fixture::AddWord(first, "2", Rect(80, 102, 4, 7), 7).baseline = 111;
    fixture::AddWord(first, "O", Rect(84, 100, 8, 12)).baseline = 110;
    fixture::AddWord(first, "6", Rect(92, 98, 4, 7), 7).baseline = 105;
    fixture::AddWord(fixture::AddLine(paragraph, Rect(72, 112, 448, 12)), "next",
                     Rect(72, 112, 30, 12))
        .baseline = 122;
  });
  const std::size_t two = rtf.find("\\sub\\");
  const std::size_t back = rtf.find("\\nosupersub", two);
  const std::size_t six = rtf.find("\\super\\", back);
  const std::size_t lineEnd = rtf.find("\\nosupersub ", six);
  ASSERT_NE(lineEnd, std::string::npos) << rtf;
  EXPECT_LT(two, rtf.find(" 2", two)) << rtf;
  EXPECT_LT(back, rtf.find(" O", two)) << rtf;
  EXPECT_LT(six, rtf.find(" 6", back)) << rtf;
  EXPECT_NE(rtf.find("next", lineEnd), std::string::npos) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "\\fs14"), 0) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "supersub"), 2) << rtf;
}

TEST(RtfDocument, ParagraphAfterAColumnBreakKeepsNoSpaceBefore) {
  // Two columns, each opening with a paragraph 4 pt below the block's top. Readers keep space
  // before below a hard column break, so only the first column's paragraph carries it.
  const std::string rtf = WrittenLetterPage([](nsPDFData::CTextPage& page) {
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 40));
    for (const float x : {72.0f, 320.0f}) {
      nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(x, 100, 200, 40));
      nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, Rect(x, 104, 200, 12));
      paragraph.spaceBefore = 4;
      paragraph.firstLineIndent = 10;
      fixture::AddWord(fixture::AddLine(paragraph, Rect(x, 104, 200, 12)), "text",
                       Rect(x, 104, 40, 12))
          .spacesAfter = 0;
    }
  });
  const std::size_t columnBreak = rtf.find("\\column");
  ASSERT_NE(columnBreak, std::string::npos) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "\\sb80"), 1) << rtf;
  EXPECT_LT(rtf.find("\\sb80"), columnBreak);
  // The first-line indent stays.
  EXPECT_NE(rtf.find("\\fi200", columnBreak), std::string::npos) << rtf.substr(columnBreak);
}

// A paragraph of two lines: "name" (tab to 100 pt), "name" (tab to 200 pt), "12.50"; then
// "kerned" (set with pair kerning) and "plain".
std::string TabbedAndKernedParagraph() {
  return WrittenLetterPage([](nsPDFData::CTextPage& page) {
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 100, 448, 40));
    nsPDFData::CTextLine& column = fixture::AddColumn(block, Rect(72, 100, 448, 40));
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(column, Rect(72, 100, 448, 28));
    nsPDFData::CTextLine& first = fixture::AddLine(paragraph, Rect(72, 100, 448, 14));
    for (const float stop : {100.0f, 200.0f}) {
      nsPDFData::CTextWord& word = fixture::AddWord(first, "name", Rect(72, 100, 30, 14));
      word.spacesAfter = -1;
      word.tabPosition = stop;
    }
    fixture::AddWord(first, "12.50", Rect(272, 100, 30, 14));
    nsPDFData::CTextLine& second = fixture::AddLine(paragraph, Rect(72, 114, 448, 14));
    fixture::AddWord(second, "kerned", Rect(72, 114, 40, 14)).kerned = 1;
    fixture::AddWord(second, "plain", Rect(120, 114, 30, 14));
  });
}

// A paragraph's tab stops come with its other properties, before its text: readers may ignore
// a stop given after the text has begun and tab to their default stops instead.
TEST(RtfDocument, TabStopsOpenTheParagraph) {
  const std::string rtf = TabbedAndKernedParagraph();
  const std::size_t text = rtf.find("name");
  ASSERT_NE(text, std::string::npos) << rtf;
  const std::size_t head = rtf.rfind("\\pard", text);
  const std::string opening = rtf.substr(head, text - head);
  EXPECT_NE(opening.find("\\tx2000\\tx4000"), std::string::npos) << opening;
  EXPECT_EQ(rtf.find("\\tx", text), std::string::npos) << rtf.substr(text);
  EXPECT_EQ(fixture::CountOf(rtf.substr(text), "\\tab"), 2) << rtf.substr(text);
}

// Pair kerning is stated on every line, on where the document kerned and off elsewhere: readers
// differ in what they do when nothing is said, and some kern every run.
TEST(RtfDocument, EveryLineStatesItsKerning) {
  const std::string rtf = TabbedAndKernedParagraph();
  const std::size_t text = rtf.find("name");
  ASSERT_NE(text, std::string::npos) << rtf;
  const std::size_t head = rtf.rfind("\\pard", text);
  EXPECT_NE(rtf.substr(head, text - head).find("\\kerning0"), std::string::npos) << rtf;
  const std::size_t kerned = rtf.find("kerned");
  const std::size_t plain = rtf.find("plain");
  ASSERT_NE(rtf.rfind("\\kerning1", kerned), std::string::npos) << rtf;
  EXPECT_EQ(rtf.rfind("\\kerning", kerned), rtf.rfind("\\kerning1", kerned)) << rtf;
  EXPECT_GT(rtf.rfind("\\kerning1", kerned), rtf.find("12.50"));
  EXPECT_GT(rtf.rfind("\\kerning0", plain), kerned) << rtf.substr(kerned);
}

TEST(RtfDocument, TablesOfAPageWithFramedColumnsCountFromItsMargin) {
  const std::string rtf = WrittenLetterPage([](nsPDFData::CTextPage& page) {
    fixture::AddRunningColumnsAndTableBelow(page);
    fixture::AddTextBlock(page, Rect(72, 260, 200, 12), "after");
  });
  // The table's section starts 72 pt in: its edges at 100, 250 and 400 pt stand 28, 178 and
  // 328 pt from that margin, as the columns' text does.
  const std::size_t table = rtf.find("\\trowd");
  ASSERT_NE(table, std::string::npos) << rtf;
  EXPECT_LT(rtf.rfind("\\marglsxn1440", table), table);
  EXPECT_EQ(fixture::CountOf(rtf, "\\trleft560"), 2) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "\\cellx3560"), 2) << rtf;
  EXPECT_EQ(fixture::CountOf(rtf, "\\cellx6560"), 2) << rtf;
  EXPECT_EQ(rtf.find("\\trleft2000"), std::string::npos);
  // The table's section ends in a paragraph of one twip, not in one of the reader's own height.
  const std::size_t lastRow = rtf.rfind("\\row");
  const std::size_t sectionEnd = rtf.find("\\sect", lastRow);
  ASSERT_NE(sectionEnd, std::string::npos);
  EXPECT_LT(sectionEnd, rtf.find("after"));
  EXPECT_EQ(rtf.rfind("\\pard\\sl-1\\slmult0", sectionEnd), sectionEnd - 18) << rtf.substr(lastRow);
  EXPECT_TRUE(Balanced(rtf));
}

// A block of two columns of one word each, 72 pt down.
void AddTwoColumnBlock(nsPDFData::CTextPage& page) {
  nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(72, 72, 448, 12));
  for (float x : {72.0f, 320.0f}) {
    nsPDFData::CTextLine& paragraph = fixture::AddParagraph(
        fixture::AddColumn(block, Rect(x, 72, 200, 12)), Rect(x, 72, 200, 12));
    fixture::AddWord(fixture::AddLine(paragraph, Rect(x, 72, 200, 12)), "before",
                     Rect(x, 72, 40, 12));
  }
}

TEST(RtfDocument, SectionOpeningWithATableHoldingATableStartsWithAOneTwipParagraph) {
  // A section that opens with a table one of whose cells holds text and a table below it. Given
  // no paragraph to start the section on, a reader adds one of its default height before the
  // table, and the table with all that follows prints that much too low. (The block above has
  // columns, so the table opens a section of its own.)
  const std::string rtf = WrittenLetterPage([](nsPDFData::CTextPage& page) {
    AddTwoColumnBlock(page);
    nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(100, 100, 300, 80));
    nsPDFData::CLogicTable& outer = fixture::AddTable(
        fixture::AddColumn(block, Rect(100, 100, 300, 80)), {100, 180}, {100, 200, 400});
    fixture::AddCell(outer, 1, 1, 1, 1, "left");
    CLogicCell& holder = fixture::AddCell(outer, 1, 2, 1, 2, "above");
    fixture::FillGrid(
        fixture::AddTable(*nsPDFData::AsLine(holder.content), {130, 150, 170}, {210, 300, 390}));
  });
  const std::size_t table = rtf.find("\\trowd");
  ASSERT_NE(table, std::string::npos) << rtf;
  ASSERT_NE(rtf.find("\\nestrow"), std::string::npos) << rtf;
  const std::string opening = "\\sectd\\sbknone\\pard\\sl-1\\slmult0\\par\\pard";
  const std::size_t section = rtf.rfind("\\sectd", table);
  EXPECT_EQ(rtf.find(opening, section), section) << rtf.substr(section, table - section);
  // Sections that open with text need no such paragraph.
  EXPECT_EQ(fixture::CountOf(rtf, opening), 1) << rtf;
  EXPECT_TRUE(Balanced(rtf));
}

// A table opening a block of one column goes on in the section of the text above it: a section
// of its own would start with the reader's paragraph before the table, a line of the page
// however short, and the table and all after it would print that much low. Its section still
// ends in a paragraph of one twip. Under a block of columns the table opens its own section.
TEST(RtfDocument, TableGoesOnInTheSectionOfTheTextAbove) {
  struct Case {
    const char* name;
    void (*above)(nsPDFData::CTextPage&);
    const char* aboveText;  // what the block above writes last
    bool goesOn;
  };
  const Case cases[] = {
      {"text",
       [](nsPDFData::CTextPage& p) { fixture::AddTextBlock(p, Rect(72, 72, 200, 12), "before"); },
       "before", true},
      {"spacer", [](nsPDFData::CTextPage& p) { fixture::AddSpacerBlock(p, 30, 10); }, "\\sl-600",
       true},
      {"columns", AddTwoColumnBlock, "before", false},
  };
  for (const Case& c : cases) {
    const std::string rtf = WrittenLetterPage([&c](nsPDFData::CTextPage& page) {
      fixture::AddTextBlock(page, Rect(72, 40, 200, 12), "first");
      c.above(page);
      nsPDFData::CTextLine& block = fixture::AddBlock(page, Rect(100, 100, 300, 40));
      fixture::FillGrid(fixture::AddTable(fixture::AddColumn(block, Rect(100, 100, 300, 40)),
                                          {100, 120, 140}, {100, 250, 400}));
      fixture::AddTextBlock(page, Rect(72, 200, 200, 12), "after");
    });
    const std::size_t table = rtf.find("\\trowd");
    ASSERT_NE(table, std::string::npos) << c.name << rtf;
    const std::size_t above = rtf.rfind(c.aboveText, table);
    ASSERT_NE(above, std::string::npos) << c.name;
    EXPECT_EQ(rtf.find("\\sect", above) < table, !c.goesOn)
        << c.name << ": " << rtf.substr(above, table - above);
    EXPECT_EQ(rtf.find("\\pard\\sl-1\\slmult0\\par\\pard") < table, !c.goesOn) << c.name;
    const std::size_t sectionEnd = rtf.find("\\sect", table);
    ASSERT_NE(sectionEnd, std::string::npos) << c.name;
    EXPECT_LT(sectionEnd, rtf.find("after")) << c.name;
    EXPECT_EQ(rtf.rfind("\\pard\\sl-1\\slmult0", sectionEnd), sectionEnd - 18) << c.name;
    EXPECT_TRUE(Balanced(rtf)) << c.name;
  }
}

// A floating table too wide for Word: a text box for each band of its columns, side by side,
// each band's edges counted from its own box.
TEST(RtfDocument, AFloatingTableWiderThanWordTakesGetsABoxForEachBand) {
  for (RtfPageSource source : {RtfPageSource::kText, RtfPageSource::kRecognised}) {
    SCOPED_TRACE(static_cast<int>(source));
    const std::string rtf = WrittenLetterPage(
        [](nsPDFData::CTextPage& page) {
          const std::vector<float> columnBounds = fixture::EvenColumnBounds(50.0f, 5.0f, 70);
          nsPDFData::CTextLine holder(nsPDFData::kTextParagraph);
          nsPDFData::CLogicTable& table = fixture::AddTable(holder, {300, 320}, columnBounds);
          fixture::FillGrid(table);
          auto* item = fixture::BuilderArena().Make<CFloatItem>();
          item->rect = table.rect;
          item->object = &table;
          page.floatItems.push_back(item);
        },
        source);
    EXPECT_EQ(fixture::CountOf(rtf, "{\\shptxt"), 2);
    EXPECT_EQ(fixture::CountOf(rtf, "\\trowd"), 2);
    EXPECT_EQ(fixture::CountOf(rtf, "\\cellx"), 70);
    // Each box starts where its band's columns do: 50 pt and 225 pt.
    EXPECT_EQ(fixture::CountOf(rtf, "\\shpleft1000"), 1);
    EXPECT_EQ(fixture::CountOf(rtf, "\\shpleft4500"), 1);
    // (Recognised cells hold their lines themselves, which the fixture's cells do not.)
    if (source == RtfPageSource::kText) EXPECT_EQ(fixture::CountOf(rtf, "r1c70"), 1);
    EXPECT_TRUE(Balanced(rtf));
  }
}

TEST(RtfDocument, EmptyJobStillGivesADocument) {
  TempDir dir;
  CRtfWriter writer;
  WriterJob job;
  job.outputPath = Utf8ToWide((dir / "e.rtf").string());
  ASSERT_TRUE(writer.Begin(job));
  ASSERT_TRUE(writer.End());
  EXPECT_EQ(ReadFile(dir / "e.rtf"),
            "{\\rtf1\\ansi\\ansicpg936 {\\fonttbl }{\\stylesheet{\\sqformat\\spriority1 Normal;}"
            "{\\s1\\sbasedon0\\sqformat\\spriority1 Body Text;}{\\s2\\sbasedon0\\sqformat"
            "\\spriority1 List Paragraph;}{\\s3\\sbasedon0\\sqformat\\spriority1 Table "
            "Paragraph;}{\\s4\\sbasedon0\\spriority1\\fs2 Continued Paragraph;}}"
            "\\jexpand\\dntblnsbdb\\viewkind1 }");
}

TEST(RtfDocument, AFileThatCannotBeWrittenFailsAndLeavesNothing) {
  TempDir dir;
  for (RtfPageSource source : {RtfPageSource::kText, RtfPageSource::kRecognised}) {
    CRtfWriter writer(source);
    WriterJob job;
    job.outputPath = Utf8ToWide((dir / "missing" / "f.rtf").string());
    ASSERT_TRUE(writer.Begin(job));
    auto page = BusyPage(source == RtfPageSource::kRecognised);
    writer.AddPage(*page, 1);
    EXPECT_FALSE(writer.End());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
  // Aborted, nothing is written at all.
  CRtfWriter aborted;
  WriterJob job;
  job.outputPath = Utf8ToWide((dir / "g.rtf").string());
  ASSERT_TRUE(aborted.Begin(job));
  aborted.Abort();
  EXPECT_FALSE(aborted.End());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
