#include "layout/flow/reading_direction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text.h"
#include "layout/kit/layout_kit.h"
#include "model/run_joining.h"

using namespace kit;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// The visual words laid out left to right from x, a blank's width apart.
CTextLine* VisualLine(const std::vector<std::string>& words, float x = 100, float y = 100) {
  std::vector<CTextWord*> made;
  for (const std::string& w : words) {
    made.push_back(MakeWord(w, x, y));
    x = RightOf(made.back()->rect) + 3;
  }
  return MakeLine(made);
}

std::vector<std::string> Texts(const CTextLine& line) {
  std::vector<std::string> texts;
  for (const auto* item : line.words) {
    std::string text;
    WideToUtf8(nsPDFData::AsWord(item)->text, text);
    texts.push_back(text);
  }
  return texts;
}

std::vector<int> Directions(const CTextLine& line) {
  std::vector<int> flags;
  for (const auto* item : line.words) flags.push_back(nsPDFData::AsWord(item)->rightToLeft);
  return flags;
}

TEST(OrderLineText, PutsTheWordsOfEachKindOfLineIntoReadingOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> visual;  // the words left to right, as shown
    bool rightToLeft;                 // the paragraph's direction
    std::vector<std::string> logical;
    std::vector<int> wordDirections;
  };
  const std::vector<Case> cases = {
      {"pure Arabic", {Shown("العربي"), Shown("النص")}, true, {"النص", "العربي"}, {1, 1}},
      {"Hebrew with digits",
       {Shown("כאן"), "365", Shown("המספר")},
       true,
       {"המספר", "365", "כאן"},
       {1, 0, 1}},
      {"Arabic with a Latin word",
       {Shown("وسطه"), "Linux", Shown("كلمة")},
       true,
       {"كلمة", "Linux", "وسطه"},
       {1, 0, 1}},
      {"a number inside a right-to-left run", {"365 " + Shown("עם")}, true, {"עם 365"}, {1}},
      {"a run whose pieces part in reading order",
       {Shown("כאן") + " abc", "def"},
       true,
       {"abc", "def", "כאן"},
       {0, 0, 1}},
      {"a Hebrew word inside Latin",
       {"the", Shown("שלום"), "word"},
       false,
       {"the", "שלום", "word"},
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    CTextLine* line = VisualLine(c.visual);
    OrderLineText(KitArena(), *line, c.rightToLeft);
    EXPECT_EQ(Texts(*line), c.logical) << c.name;
    EXPECT_EQ(Directions(*line), c.wordDirections) << c.name;
    EXPECT_EQ(line->rightToLeft, c.rightToLeft ? 1 : 0) << c.name;
    for (const auto* item : line->words) {
      const CTextWord* word = nsPDFData::AsWord(item);
      EXPECT_TRUE(word->CharRectsMatchText()) << c.name;
      EXPECT_EQ(word->spacesAfter, 1) << c.name;
    }
  }
}

TEST(OrderLineText, SplitRunKeepsItsLookAndCoversItsOwnCharacters) {
  CTextLine* line = VisualLine({Shown("כאן") + " abc", "def"});
  CTextWord* first = nsPDFData::AsWord(line->words.front());
  first->format.bold = 1;
  first->red = 0.5;
  OrderLineText(KitArena(), *line, true);
  ASSERT_EQ(line->words.size(), 3u);
  const CTextWord* piece = nsPDFData::AsWord(line->words.back());
  EXPECT_EQ(piece->format.bold, 1);
  EXPECT_EQ(piece->red, 0.5);
  // The Hebrew letters stood at the left of the run, the Latin ones right of them.
  EXPECT_FLOAT_EQ(piece->rect.x, 100);
  EXPECT_LT(RightOf(piece->rect) - first->rect.x, 0.01f);
  EXPECT_EQ(first->text, u"abc");
}

TEST(OrderLineText, BracketsDrawnAgainstTheirWordsReadWithTheBlanksOfThePage) {
  // "(North Reservoir)" in a Hebrew line, as a producer that names each bracket by the character
  // read draws it: ")" at the left, touching "North", "(" touching the end of "Reservoir". Every
  // run keeps the one blank an e-book's flow leaves after it; the boxes tell which touch.
  std::vector<CTextWord*> made;
  float x = 100;
  for (const std::string& text :
       std::vector<std::string>{")", "North", "Reservoir", "(", Shown("הצפוני")}) {
    const bool touches = text == "North" || text == "(";
    if (!made.empty()) x = RightOf(made.back()->rect) + (touches ? 0 : 3);
    made.push_back(MakeWord(text, x, 100));
  }
  CTextLine* line = MakeLine(made);
  OrderLineText(KitArena(), *line, true);
  WString text;
  nsPDFData::AppendLineText(text, *line);
  EXPECT_EQ(text, Utf8ToWide("הצפוני (North Reservoir)"));
}

TEST(OrderRightToLeftText, MarksRightToLeftParagraphsAndLeavesLatinOnesAlone) {
  PageBuilder b;
  CTextLine* latin = b.RawLine("Hello 2024 world", 72, 100);
  const std::vector<const nsPDFData::CTextBase*> before(latin->words.begin(), latin->words.end());
  CTextLine* hebrew = b.RawBlock(VisualLine({Shown("כאן"), "365", Shown("המספר")}));
  OrderRightToLeftText(*b.page());

  EXPECT_EQ(std::vector<const nsPDFData::CTextBase*>(latin->words.begin(), latin->words.end()),
            before);
  EXPECT_EQ(latin->rightToLeft, 0);
  EXPECT_EQ(Texts(*latin), (std::vector<std::string>{"Hello", "2024", "world"}));

  EXPECT_EQ(Texts(*hebrew), (std::vector<std::string>{"המספר", "365", "כאן"}));
  const CTextLine* block = nsPDFData::AsLine(b.page()->blocks.back());
  const CTextLine* paragraph = nsPDFData::AsLine(block->children.front());
  EXPECT_EQ(paragraph->rightToLeft, 1);
  EXPECT_EQ(block->rightToLeft, 0);
}

TEST(OrderRightToLeftText, FiguresInATableThatReadsRightToLeftReadRightToLeft) {
  // A Hebrew table shows "-1.5" as "1.5-"; the same figures in a Latin table stay as shown.
  for (const bool hebrew : {true, false}) {
    PageBuilder b;
    nsPDFData::CLogicTable* table = MakeTable(Rect(72, 100, 200, 20), 1, 2);
    CTextLine* figures = VisualLine({"1.5-"});
    SetCellLine(table, 1, 1, figures);
    SetCellLine(table, 1, 2, VisualLine({hebrew ? Shown("דרום") : "south"}));
    b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {table}));
    OrderRightToLeftText(*b.page());
    EXPECT_EQ(Texts(*figures), std::vector<std::string>{hebrew ? "-1.5" : "1.5-"}) << hebrew;
  }
}

TEST(OrderRightToLeftText, ALineOfLatinLettersAmongHebrewLinesReadsAsItShows) {
  // A slide's or sheet's container is no paragraph: an English line may stand among Hebrew
  // ones. Its full stop stays at its end.
  PageBuilder b;
  CTextLine* first = VisualLine({Shown("כאן"), "365", Shown("המספר")});
  CTextLine* english = VisualLine({"and", "demand", "fell."});
  CTextLine* last = VisualLine({Shown("שלום"), Shown("עולם")});
  CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph, {first, english, last});
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {paragraph}));
  OrderRightToLeftText(*b.page());
  EXPECT_EQ(paragraph->rightToLeft, 1);
  EXPECT_EQ(Texts(*first), (std::vector<std::string>{"המספר", "365", "כאן"}));
  EXPECT_EQ(Texts(*english), (std::vector<std::string>{"and", "demand", "fell."}));
  EXPECT_EQ(english->rightToLeft, 0);
}

// A line of both scripts in a paragraph of its own reads from the side of the page's text it is
// set flush with, whichever script has more letters: an English paragraph's last line opening
// with a Hebrew word at the left, a French phrase closing an Arabic line at the right.
TEST(OrderRightToLeftText, ALoneLineOfBothScriptsReadsFromTheSideItIsFlushWith) {
  PageBuilder b;
  const CTextLine* measure =
      b.RawLine("a line of running text that sets the text's measure", 100, 60);
  CTextLine* english = b.RawBlock(VisualLine({Shown("שלום"), "end."}, 100, 80));
  const std::vector<std::string> french = {"Bonjour", "ici", Shown("مرحبا")};
  const float width = RightOf(VisualLine(french)->rect) - 100;
  CTextLine* arabic = b.RawBlock(VisualLine(french, RightOf(measure->rect) - width, 100));
  OrderRightToLeftText(*b.page());
  EXPECT_EQ(Texts(*english), (std::vector<std::string>{"שלום", "end."}));
  EXPECT_EQ(english->rightToLeft, 0);
  EXPECT_EQ(Texts(*arabic), (std::vector<std::string>{"مرحبا", "Bonjour", "ici"}));
  EXPECT_EQ(arabic->rightToLeft, 1);
}

}  // namespace
