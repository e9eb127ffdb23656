#include <gtest/gtest.h>

#include "layout/flow/epub_flow.h"
#include "layout/flow/epub_reflow.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/page_flow.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::AsLine;
using nsPDFData::CTextLine;

namespace {

// Runs the e-book flow and the reflow over a built page and dumps it.
std::string Flowed(PageBuilder& b) {
  BuildEpubFlow(b.page());
  ReflowEpubLines(b.page());
  return DumpPage(b.page());
}

struct RawText {
  std::string text;
  float x, y;
  float size = 10;
};

// The dumps of a full line and "the end." below it: two paragraphs, or one.
const std::string apart =
    "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n  Q\n   L the end.\n";
const std::string joined =
    "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n   L the end.\n";

}  // namespace

TEST(ReflowEpubLines, WrappedLinesJoinWhileBreaksThatMatterStay) {
  struct Case {
    const char* name;
    std::vector<RawText> lines;
    std::string dump;
  } cases[] = {
      {"a heading stays apart; wrapped lines join, the paragraph's last line too",
       {{"Heading", 72, 80, 16},
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110},
        {"iiii jjjj kkkk llll mmmm nnnn oooo pppp", 72, 124},
        {"qqqq rrrr ssss tttt uuuu vvvv wwww xxxx", 72, 138},
        {"the end.", 72, 152}},
       "B\n P\n  Q\n   L Heading\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n"
       "   L iiii jjjj kkkk llll mmmm nnnn oooo pppp\n"
       "   L qqqq rrrr ssss tttt uuuu vvvv wwww xxxx\n   L the end.\n"},
      {"contents entries with dot leaders never join",
       {{"One introduction ............................ 1", 72, 110},
        {"Two the long middle part of it ............. 7", 72, 124},
        {"Three where it all ends ................... 12", 72, 138}},
       "B\n P\n  Q\n   L One introduction ............................ 1\n"
       "  Q\n   L Two the long middle part of it ............. 7\n"
       "  Q\n   L Three where it all ends ................... 12\n"},
      {"a short line followed by a longer one is two paragraphs",
       {{"A short line.", 72, 110}, {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 124}},
       "B\n P\n  Q\n   L A short line.\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n"},
      {"two lines of one paragraph join",
       {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110}, {"the end.", 72, 124}},
       "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n   L the end.\n"},
      {"a wide gap keeps paragraphs of full lines apart",
       {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110},
        {"iiii jjjj kkkk llll mmmm nnnn oooo pppp", 72, 124},
        {"qqqq rrrr ssss tttt uuuu vvvv wwww xxxx", 72, 170},
        {"the end.", 72, 184}},
       "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n"
       "   L iiii jjjj kkkk llll mmmm nnnn oooo pppp\n"
       "  Q\n   L qqqq rrrr ssss tttt uuuu vvvv wwww xxxx\n   L the end.\n"},
      {"lines set at their own pitch, boxes touching but for rounding, join",
       {{"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110},
        {"iiii jjjj kkkk llll mmmm nnnn oooo pppp", 72, 122.01f},
        {"qqqq rrrr ssss tttt uuuu vvvv wwww xxxx", 72, 134.0101f},
        {"yyyy zzzz aaaa bbbb cccc dddd eeee ffff", 72, 146.0201f},
        {"the end.", 72, 158.0202f}},
       "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n"
       "   L iiii jjjj kkkk llll mmmm nnnn oooo pppp\n"
       "   L qqqq rrrr ssss tttt uuuu vvvv wwww xxxx\n"
       "   L yyyy zzzz aaaa bbbb cccc dddd eeee ffff\n   L the end.\n"},
      {"CJK lines break between any characters: a short last line ends the paragraph",
       {{"港口的灯塔在夜里照亮了海湾渔船一艘接一艘地回到码头", 72, 110},
        {"清晨的雾气慢慢散去山坡上的草地和松树都显得格外清新", 72, 122.01f},
        {"天。", 72, 134.0101f},
        {"港の灯台は夜の海を照らし漁船は一隻ずつ桟橋に戻ってき", 72, 146.0201f},
        {"ます。", 72, 158.0202f}},
       "B\n P\n  Q\n   L 港口的灯塔在夜里照亮了海湾渔船一艘接一艘地回到码头\n"
       "   L 清晨的雾气慢慢散去山坡上的草地和松树都显得格外清新\n   L 天。\n"
       "  Q\n   L 港の灯台は夜の海を照らし漁船は一隻ずつ桟橋に戻ってき\n   L ます。\n"},
      {"a one-word line of three letters starts no paragraph",
       {{"1.2", 72, 110},
        {"aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 124},
        {"iiii jjjj kkkk llll mmmm nnnn oooo pppp", 72, 138},
        {"the end.", 72, 152}},
       "B\n P\n  Q\n   L 1.2\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh\n"
       "   L iiii jjjj kkkk llll mmmm nnnn oooo pppp\n   L the end.\n"},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    for (const RawText& line : c.lines) b.RawLine(line.text, line.x, line.y, {.word = {line.size}});
    EXPECT_EQ(Flowed(b), c.dump) << c.name;
  }
}

TEST(ReflowEpubLines, TextAboveAndBelowATableNeverJoins) {
  struct Case {
    const char* name;
    bool hasTable;
    RectF table;
    std::string dump;
  } cases[] = {
      {"no table: the two lines are one paragraph", false, Rect(0, 0, 0, 0), joined},
      {"a thin table between them keeps them apart", true, Rect(72, 122, 200, 4), apart},
      {"a table whose border runs through the lines' boxes keeps them apart", true,
       Rect(70, 118, 200, 12), apart},
      {"a table above both lines changes nothing", true, Rect(72, 20, 200, 60), joined},
      {"a table beside the text changes nothing", true, Rect(400, 112, 100, 12), joined},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    // Lines 12 points high, 4 apart: as close as consecutive lines of a paragraph.
    b.RawLine("aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110);
    b.RawLine("the end.", 72, 126);
    if (c.hasTable) b.TableArea(c.table, 2, 2);
    EXPECT_EQ(Flowed(b), c.dump) << c.name;
  }
}

// The e-book reads alignments as the Word flow does, the column's justified text included: a
// paragraph of two full lines, the first indented as the column's paragraphs are, is justified,
// not set flush right for its indent.
TEST(ReflowEpubLines, AnIndentedParagraphOfFullLinesBesideJustifiedTextIsJustified) {
  PageBuilder b;
  const char* full = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";  // 72 to 249.5
  b.RawLine("aaaaa bbbbb ccccc ddddd eeee ffff", 97, 100);       // indented, to 249.5
  b.RawLine(full, 72, 114);
  b.RawLine(full, 72, 128);
  b.RawLine("the end.", 72, 142);
  b.RawLine("aaaaa bbbbb ccccc ddddd eeee ffff", 97, 170);
  b.RawLine(full, 72, 184);
  Flowed(b);
  std::vector<nsPDFData::ParagraphAlignment> alignments;
  for (const nsPDFData::CTextBase* block : b.page()->blocks) {
    for (const nsPDFData::CTextBase* column : AsLine(block)->children) {
      for (const nsPDFData::CTextBase* paragraph : AsLine(column)->children)
        alignments.push_back(AsLine(paragraph)->alignment);
    }
  }
  EXPECT_EQ(alignments, (std::vector<nsPDFData::ParagraphAlignment>{nsPDFData::kAlignJustify,
                                                                    nsPDFData::kAlignJustify}));
}

TEST(ReflowEpubLines, TwoLinesJoinOnlyAtTheDistanceOfConsecutiveLines) {
  // The first line is 12 points high, from 110 to 122.
  struct Case {
    const char* name;
    float secondTop;
    std::string dump;
  } cases[] = {
      {"single-spaced lines join", 124, joined},
      {"double-spaced lines join", 133, joined},
      {"lines overlapping a little join", 121, joined},
      {"a gap of more than a line's height parts them", 136, apart},
      {"the room of a picture left out between them parts them", 225, apart},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    b.RawLine("aaaa bbbb cccc dddd eeee ffff gggg hhhh", 72, 110);
    b.RawLine("the end.", 72, c.secondTop);
    EXPECT_EQ(Flowed(b), c.dump) << c.name;
  }
}

// A footnote mark or an exponent ending a full line is smaller than the line's text and stands
// above its baseline: the paragraph goes on in the next line all the same. A line ending in a
// smaller word on the baseline ends its paragraph.
TEST(ReflowEpubLines, ALineEndingInASuperscriptGoesOn) {
  for (const bool raised : {true, false}) {
    PageBuilder b;
    std::vector<nsPDFData::CTextWord*> full =
        b.Words("aaaa bbbb cccc dddd eeee ffff gggg hhh", 72, 110);
    for (nsPDFData::CTextWord* w : full) w->baseline = 119;
    nsPDFData::CTextWord* mark =
        MakeWord("1", RightOf(full.back()->rect), raised ? 108 : 113, 0, {.size = 5});
    mark->baseline = raised ? 115 : 119;
    full.push_back(mark);
    b.RawBlock(MakeLine(full));
    std::vector<nsPDFData::CTextWord*> last = b.Words("the end.", 72, 124);
    for (nsPDFData::CTextWord* w : last) w->baseline = 133;
    b.RawBlock(MakeLine(last));
    const std::string lines = "   L aaaa bbbb cccc dddd eeee ffff gggg hhh 1\n";
    EXPECT_EQ(Flowed(b), "B\n P\n  Q\n" + lines + (raised ? "" : "  Q\n") + "   L the end.\n")
        << raised;
  }
}

// The rows of a table drawn without borders are as full as the column and end in a wide gap, as
// a wrapped line ends before a word too long for it; their cells line up after wide gaps, which
// a wrapped sentence's words do not, and each row stays apart: cells of single words (two of
// them lined up), and a list of terms, each followed by its description after a gap wider than
// the blanks of the line.
TEST(ReflowEpubLines, RowsOfATableWithoutBordersStayApart) {
  PageBuilder table;
  const LineStyle cells{.gapSpaces = 12};
  table.RawLine("Region Levels Change", 72, 110, cells);
  table.RawLine("Northx 87.20% +4.2ab", 72, 124, cells);
  table.RawLine("Southx 61.10% -1.5ab", 72, 138, cells);
  EXPECT_EQ(Flowed(table),
            "B\n P\n  Q\n   L Region Levels Change\n  Q\n   L Northx 87.20% +4.2ab\n"
            "  Q\n   L Southx 61.10% -1.5ab\n");

  PageBuilder terms;
  const char* rows[][2] = {{"kilo", "Kilobytes of the size given"},
                           {"mega", "Megabytes of the size given"},
                           {"giga", "Gigabytes of the size given"}};
  float y = 110;
  for (const auto& row : rows) {
    std::vector<nsPDFData::CTextWord*> words = terms.Words(row[0], 72, y);
    for (nsPDFData::CTextWord* w : terms.Words(row[1], 150, y)) words.push_back(w);
    terms.RawBlock(MakeLine(words));
    y += 14;
  }
  EXPECT_EQ(Flowed(terms),
            "B\n P\n  Q\n   L kilo Kilobytes of the size given\n"
            "  Q\n   L mega Megabytes of the size given\n"
            "  Q\n   L giga Gigabytes of the size given\n");

  // A column of figures set flush right lines up by its cells' ends.
  PageBuilder figures;
  const char* stock[][3] = {{"Rope", "coils", "140"}, {"Tar", "tins", "36"}, {"Oil", "drums", "5"}};
  y = 110;
  for (const auto& row : stock) {
    std::vector<nsPDFData::CTextWord*> words = figures.Words(row[0], 72, y);
    for (nsPDFData::CTextWord* w : figures.Words(row[1], 150, y)) words.push_back(w);
    const float width = RightOf(figures.Words(row[2], 0, 700).front()->rect);
    for (nsPDFData::CTextWord* w : figures.Words(row[2], 260 - width, y)) words.push_back(w);
    figures.RawBlock(MakeLine(words));
    y += 14;
  }
  EXPECT_EQ(Flowed(figures),
            "B\n P\n  Q\n   L Rope coils 140\n  Q\n   L Tar tins 36\n"
            "  Q\n   L Oil drums 5\n");
}

TEST(ReflowEpubLines, LeaderRunsNeedSevenDotsOrEightOfAnotherLeader) {
  struct Case {
    const char* text;
    bool leader;
  } cases[] = {
      {"title .......", true},
      {"title ......", false},
      {"a .. ...  ... x", true},
      {"x ________", true},
      {"x _______", false},
      {"x -.-.-.-.-.-.-.", false},
      {"\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7\xC2\xB7", true},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    CTextLine* line = b.RawLine(c.text, 72, 100);
    EXPECT_EQ(HasLeaderRun(*line), c.leader) << c.text;
  }
}

TEST(BuildEpubFlow, DropCapJoinsTheLineItStarts) {
  PageBuilder b;
  b.RawLine("T", 72, 100, {.word = {30}});
  b.RawLine("he story begins here and goes on", 96, 100);
  BuildEpubFlow(b.page());
  EXPECT_TRUE(b.page()->floatItems.empty());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L T he story begins here and goes on\n");
}

TEST(BuildEpubFlow, OverlappingColumnsBecomeOneAndEmptyPagesStay) {
  PageBuilder b;
  CTextLine* left = MakeLine(b.Words("left column text", 72, 100));
  CTextLine* right = MakeLine(b.Words("right text", 120, 130));
  b.page()->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {left}),
                                            MakeContainer(nsPDFData::kTextParagraph, {right})}));
  MergeEpubColumns(AsLine(b.page()->blocks.front()));
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L left column text\n  L right text\n");

  PageBuilder empty;
  BuildEpubFlow(empty.page());
  EXPECT_EQ(DumpPage(empty.page()), "");
}

TEST(AlignSameLineBlocks, TheTallerBlockTakesTheShortersPlace) {
  PageBuilder b;
  CTextLine* shortLine = b.RawLine("short", 72, 100);
  auto words = b.Words("tall", 200, 96);
  words.front()->rect.height = 20;
  CTextLine* tallLine = b.RawBlock(MakeLine(words));
  auto* first = AsLine(b.page()->blocks.front());
  auto* second = AsLine(b.page()->blocks.back());
  AlignSameLineBlocks(first, second);
  EXPECT_FLOAT_EQ(tallLine->rect.y, shortLine->rect.y);
  EXPECT_FLOAT_EQ(tallLine->rect.height, shortLine->rect.height);
  EXPECT_FLOAT_EQ(second->rect.height, shortLine->rect.height);
  EXPECT_FLOAT_EQ(words.front()->rect.y, shortLine->rect.y);
}

namespace {

// The words of every line of a dump, in order, one blank apart.
std::string DumpedWords(const std::string& dump) {
  std::string words;
  std::size_t at = 0;
  while (at < dump.size()) {
    std::size_t end = dump.find('\n', at);
    if (end == std::string::npos) end = dump.size();
    const std::string line = dump.substr(at, end - at);
    const std::size_t mark = line.find("L ");
    if (mark != std::string::npos && line.find_first_not_of(' ') == mark) {
      if (!words.empty()) words += ' ';
      words += line.substr(mark + 2);
    }
    at = end + 1;
  }
  return words;
}

// Lines of two justified columns as a justifying printer leaves them: every word a raw block of
// its own, the left column painted before the right.
void JustifiedColumn(PageBuilder& b, const std::vector<std::string>& lines, float x) {
  float y = 100;
  for (const std::string& line : lines) {
    float at = x;
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string::npos) end = line.size();
      const std::string word = line.substr(start, end - start);
      b.RawLine(word, at, y);
      at += FakeWidth(word, 10) + 6;  // a stretched blank
      start = end + 1;
    }
    y += 14;
  }
}

}  // namespace

TEST(BuildEpubFlow, TwoColumnsReadColumnByColumnAndKeepRepeatedWords) {
  PageBuilder b;
  const std::vector<std::string> left = {"granite island granite pillar", "ripple ripple lattice",
                                         "anchor signal anchor"};
  const std::vector<std::string> right = {"velvet timber velvet", "fjord lagoon lagoon",
                                          "mirror mirror mirror"};
  JustifiedColumn(b, left, 72);
  JustifiedColumn(b, right, 330);
  BuildEpubFlow(b.page());
  ReflowEpubLines(b.page());
  EXPECT_EQ(DumpedWords(DumpPage(b.page())),
            "granite island granite pillar ripple ripple lattice anchor signal anchor "
            "velvet timber velvet fjord lagoon lagoon mirror mirror mirror");
}

// Hebrew set in two columns reads from the right one, in the e-book as in plain text; the left
// column is painted first.
TEST(BuildEpubFlow, RightToLeftColumnsReadFromTheRightOne) {
  const std::vector<std::string> left = {"בבבב גגגג דדדד", "הההה וווו זזזז", "חחחח טטטט"};
  const std::vector<std::string> right = {"יייי כככך לללל", "ממממ ננננ סססס", "עעעע פפפפ"};
  for (const FlowTarget target : {FlowTarget::kBook, FlowTarget::kPlainText}) {
    SCOPED_TRACE(static_cast<int>(target));
    PageBuilder b;
    JustifiedColumn(b, left, 72);
    JustifiedColumn(b, right, 330);
    RunPageFlow(b.page(), target, LayoutMode::kAsExtracted);
    const std::string words = DumpedWords(DumpPage(b.page()));
    EXPECT_LT(words.find("יייי"), words.find("בבבב")) << words;
  }
}

TEST(BuildEpubFlow, TextPaintedTwiceOverItselfStaysOnce) {
  PageBuilder b;
  b.RawLine("shadowed heading", 72, 100);
  b.RawLine("shadowed heading", 72.5f, 100.5f);
  BuildEpubFlow(b.page());
  EXPECT_EQ(DumpedWords(DumpPage(b.page())), "shadowed heading");
}
