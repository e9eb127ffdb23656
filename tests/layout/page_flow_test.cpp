#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/text.h"
#include "layout/flow/page_flow.h"
#include "layout/kit/layout_kit.h"
#include "model/run_joining.h"

using namespace kit;

namespace {

// A short page: two wrapped lines and a table.
PageBuilder SamplePage() {
  PageBuilder b;
  b.RawLine(
      "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr",
      72, 100);
  b.RawLine("the paragraph goes on here.", 72, 114);
  b.TableArea(Rect(72, 200, 300, 60));
  return b;
}

}  // namespace

TEST(RunPageFlow, EachOutputGetsItsPasses) {
  struct Case {
    FlowTarget target;
    LayoutMode mode;
    std::string dump;
  } cases[] = {
      // Word laid out flowing: formatted paragraphs (Q) and spacers (S).
      {FlowTarget::kWord, LayoutMode::kFlowing, "Q"},
      // Word as extracted: raw blocks stay as they are.
      {FlowTarget::kWord, LayoutMode::kAsExtracted, "B\n P\n  L aaaa"},
      // Text: the flow and its paragraphs (Q), without spacing.
      {FlowTarget::kPlainText, LayoutMode::kAsExtracted, "B\n P\n  Q\n   L aaaa"},
      // Slides: the table floats.
      {FlowTarget::kSlide, LayoutMode::kAsExtracted, "Q"},
      // Spreadsheets: the table stays in the flow, no spacing.
      {FlowTarget::kSheet, LayoutMode::kAsExtracted, "B\n P\n  L aaaa"},
      // E-books: lines join into reflowed paragraphs; the table stays in its area.
      {FlowTarget::kBook, LayoutMode::kAsExtracted, "B\n P\n  Q"},
  };
  for (const Case& c : cases) {
    PageBuilder b = SamplePage();
    RunPageFlow(b.page(), c.target, c.mode);
    std::string dump = DumpPage(b.page());
    EXPECT_NE(dump.find(c.dump), std::string::npos) << static_cast<int>(c.target) << "\n" << dump;
    bool tableFloats = dump.find("F\n") != std::string::npos;
    EXPECT_EQ(tableFloats, c.target == FlowTarget::kSlide) << static_cast<int>(c.target) << "\n"
                                                           << dump;
    const bool wordAsExtracted =
        c.target == FlowTarget::kWord && c.mode == LayoutMode::kAsExtracted;
    EXPECT_EQ(b.page()->tableAreas.empty(), c.target != FlowTarget::kBook && !wordAsExtracted)
        << static_cast<int>(c.target);
  }
}

TEST(RunOcrWordFlow, TablesJoinTheFlowAndSizesAreEvened) {
  PageBuilder b;
  b.RawLine("small", 72, 100, {.word = {10}});
  b.RawLine("larger", 72, 114, {.word = {11}});
  b.TableArea(Rect(72, 200, 300, 60));
  RunOcrWordFlow(b.page(), FlowTarget::kWord);
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L small\n  L larger\nB\n P\n  T 2x2\n");
  auto* paragraph =
      nsPDFData::AsLine(nsPDFData::AsLine(b.page()->blocks.front())->children.front());
  for (auto* line : paragraph->children) {
    EXPECT_FLOAT_EQ(nsPDFData::AsWord(nsPDFData::AsLine(line)->words.front())->format.size, 11);
  }
}

TEST(RunOcrSlideFlow, SlidesLeaveAsFormattedParagraphsOfLines) {
  PageBuilder b = SamplePage();
  RunOcrSlideFlow(b.page(), FlowTarget::kSlide);
  // What the slide writer reads: columns of formatted paragraphs whose lines hold the words, and
  // a floating table as a box holding one paragraph holding the table.
  int linesWithWords = 0;
  for (const auto* block : b.page()->blocks) {
    const auto* row = nsPDFData::AsLine(block);
    if (row == nullptr || row->isSpacer) continue;
    for (const auto* column : row->children) {
      for (const auto* paragraph : nsPDFData::AsLine(column)->children) {
        EXPECT_EQ(paragraph->kind, nsPDFData::kTextFormattedParagraph);
        for (const auto* line : nsPDFData::AsLine(paragraph)->children) {
          EXPECT_EQ(line->kind, nsPDFData::kTextLine);
          if (!nsPDFData::AsLine(line)->words.empty()) ++linesWithWords;
        }
      }
    }
  }
  EXPECT_EQ(linesWithWords, 2) << DumpPage(b.page());
  ASSERT_EQ(b.page()->floatItems.size(), 1u);
  const auto* box = nsPDFData::AsLine(b.page()->floatItems.front()->object.get());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->children.size(), 1u);
  const auto* paragraph = nsPDFData::AsLine(box->children.front());
  ASSERT_EQ(paragraph->children.size(), 1u);
  EXPECT_NE(nsPDFData::AsTable(paragraph->children.front()), nullptr) << DumpPage(b.page());
}

TEST(RunOcrSlideFlow, SheetsKeepTheirLinesUnformatted) {
  PageBuilder b = SamplePage();
  RunOcrSlideFlow(b.page(), FlowTarget::kSheet);
  EXPECT_EQ(DumpPage(b.page()).find("Q"), std::string::npos) << DumpPage(b.page());
}

// Plain text writes a paragraph on one line: a line that left room for the next line's first
// word ends its paragraph even where the Word flow keeps the lines together.
TEST(RunPageFlow, PlainTextParagraphsEndAtLinesThatDidNotWrap) {
  PageBuilder b;
  b.RawLine("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk", 72, 100);
  b.RawLine("llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv", 72, 112);
  b.RawLine("short line.", 72, 124);
  b.RawLine("Another short one.", 72, 136);
  RunPageFlow(b.page(), FlowTarget::kPlainText, LayoutMode::kAsExtracted);
  EXPECT_EQ(DumpPage(b.page()),
            "B\n P\n  Q\n   L aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk\n"
            "   L llll mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv\n   L short line.\n"
            "  Q\n   L Another short one.\n");
}

namespace {

std::string ParagraphTexts(const nsPDFData::CTextPage& page) {
  std::string texts;
  for (const auto* block : page.blocks) {
    for (const auto* column : nsPDFData::AsLine(block)->children) {
      for (const auto* paragraph : nsPDFData::AsLine(column)->children) {
        std::vector<const nsPDFData::CTextLine*> lines;
        nsPDFData::CollectTextLines(paragraph, lines);
        WString text;
        nsPDFData::AppendParagraphText(text, lines);
        texts += WideToUtf8(text) + (nsPDFData::AsLine(paragraph)->rightToLeft ? " <\n" : "\n");
      }
    }
  }
  return texts;
}

}  // namespace

// An e-book reads a right-to-left paragraph in reading order, its lines joined where they
// wrapped as right-to-left lines do (full to the left, the last one short on the left), and a
// heading flush right above it as a paragraph of its own.
TEST(RunPageFlow, EBooksReadRightToLeftParagraphsInReadingOrder) {
  const std::string full = "אבגד הוזח טיכל מנסע פצקר שתאב גדהו זחטי כלמנ סעפצ";  // 222.5 wide
  PageBuilder b;
  b.RawLine(Shown("כותרת ראשית"), 242.5f, 100);  // 52 wide
  b.RawLine(Shown(full), 72, 114);
  b.RawLine(Shown(full), 72, 128);
  b.RawLine(Shown("סוף הפסקה."), 242, 142);
  // A table the e-book keeps in its area, as a picture described by its cells' text.
  nsPDFData::CLogicTable* table = b.TableArea(Rect(72, 200, 200, 20), 1, 1);
  nsPDFData::CTextLine* cell = MakeLine(b.Words(Shown("שורה ראשונה"), 80, 205));
  SetCellLine(table, 1, 1, cell);
  RunPageFlow(b.page(), FlowTarget::kBook, LayoutMode::kAsExtracted);
  EXPECT_EQ(ParagraphTexts(*b.page()), "כותרת ראשית <\n" + full + " " + full + " סוף הפסקה. <\n");
  WString cellText;
  nsPDFData::AppendLineText(cellText, *cell);
  EXPECT_EQ(WideToUtf8(cellText), "שורה ראשונה");
}

// A drop cap begins its paragraph in plain text, sheets and e-books, which have no place to float
// it: as the first letter of the first word when the first line starts where the lines below it
// beside the initial do, as a word of its own when that line starts a blank further in; the line
// back at the margin below them goes on in the same paragraph.
TEST(RunPageFlow, ADropCapBeginsItsParagraphWhereTheTextHasNoPlaceForIt) {
  struct Case {
    const char* initial;
    const char* firstLine;
    float firstIndent;  // beyond the lines below it
    const char* opening;
  } cases[] = {{"O", "nce upon a time the valley kept its water", 0, "Once upon a time"},
               {"A", "long winter came and the valley kept its", 3, "A long winter came"}};
  for (const FlowTarget target : {FlowTarget::kPlainText, FlowTarget::kSheet, FlowTarget::kBook}) {
    for (const Case& c : cases) {
      PageBuilder b;
      // 40 points tall and 20 wide, beside three lines of 10-point text 13 points apart.
      b.RawBlock(MakeLine({MakeWord(c.initial, 72, 100, 0, {.size = 40}, 20, 48)}));
      b.RawLine(c.firstLine, 96 + c.firstIndent, 100, {.firstItem = 1});
      b.RawLine("reservoir full through every dry summer of", 96, 113);
      b.RawLine("the decade while the towns below it grew", 96, 126);
      b.RawLine("and the end.", 72, 139);
      RunPageFlow(b.page(), target, LayoutMode::kAsExtracted);
      const std::string texts = ParagraphTexts(*b.page());
      EXPECT_EQ(texts.rfind(c.opening, 0), 0u) << texts;
      EXPECT_TRUE(b.page()->floatItems.empty()) << texts;
      // Plain text and e-books keep the paragraph whole past the lines beside the initial.
      if (target != FlowTarget::kSheet) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), '\n'), 1) << texts;
      }
    }
  }
}

// A quotation set on a narrower measure of its own wraps at its own right edge: plain text keeps
// its lines in one paragraph though each leaves room before the column's edge. A block of short
// lines (an address) shows no such measure and keeps a paragraph for each line.
TEST(RunPageFlow, PlainTextKeepsAQuotationOnItsOwnMeasureWhole) {
  const std::string body = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm";
  PageBuilder b;
  b.RawLine(body, 72, 100);  // ends at 362
  b.RawLine("body ends.", 72, 112);
  // From 90, wrapping before 290: each next first word would not have fitted there.
  b.RawLine("kkkk llll mmmm nnnn oooo pppp qqqq ssss tttt", 90, 130);
  b.RawLine("rrrrrrrr ssss tttt uuuu vvvv wwww xxxx yyyy", 90, 142);
  b.RawLine("xxxxxxxx yyyy zzzz aaaa bbbb cccc dddd", 90, 154);
  b.RawLine("cccccccc dddd eeee ffff gggg hhhh iiii jjjj", 90, 166);
  b.RawLine("kkkk llll.", 90, 178);
  b.RawLine(body, 72, 196);
  b.RawLine("Jane Example", 72, 220);
  b.RawLine("Harbour Road 12", 72, 232);
  b.RawLine("Springfield", 72, 244);
  RunPageFlow(b.page(), FlowTarget::kPlainText, LayoutMode::kAsExtracted);
  const std::string texts = ParagraphTexts(*b.page());
  EXPECT_NE(texts.find("\nkkkk llll mmmm nnnn oooo pppp qqqq ssss tttt rrrrrrrr ssss tttt uuuu "
                       "vvvv wwww xxxx yyyy xxxxxxxx yyyy zzzz aaaa bbbb cccc dddd cccccccc dddd "
                       "eeee ffff gggg hhhh iiii jjjj kkkk llll.\n"),
            std::string::npos)
      << texts;
  EXPECT_NE(texts.find("\nJane Example\nHarbour Road 12\nSpringfield\n"), std::string::npos)
      << texts;
}

// Plain text keeps apart what a word processor shows apart within one paragraph: a page's header
// over a title set close below it in a larger size, and the entries of contents, whose leaders
// carry each to the column's edge.
TEST(RunPageFlow, PlainTextEndsParagraphsAtAStepInSizeAndAtLeaders) {
  PageBuilder b;
  b.RawLine("Quarterly field notes of the harbour survey team", 72, 100);
  b.RawLine("INVOICE", 72, 112, {.word = {.size = 16}});
  b.RawLine("Introduction ......................... 1", 72, 150);
  b.RawLine("Utilities ............................ 5", 72, 162);
  RunPageFlow(b.page(), FlowTarget::kPlainText, LayoutMode::kAsExtracted);
  EXPECT_EQ(ParagraphTexts(*b.page()),
            "Quarterly field notes of the harbour survey team\nINVOICE\nIntroduction "
            "......................... 1\n"
            "Utilities ............................ 5\n");
}

// A line that ends in a word broken by its end wrapped, whatever room it left: a footnote set on
// a shorter measure than the page's widest text keeps its broken word whole in plain text. The
// broken word shows where the footnote's measure ends, and its full first line wrapped there too.
TEST(RunPageFlow, PlainTextKeepsAWordBrokenAtALinesEndWhole) {
  PageBuilder b;
  b.RawLine("note beacon granite meadow harbour", 72, 100);
  b.RawLine("ember lantern brighter granite har-", 72, 112);  // ends at 237
  b.RawLine("bour ledger quarry.", 72, 124);
  // The page's widest text, far below, ends at 294.5: "bour" would have fitted after "har-", and
  // "ember" after the first line.
  b.RawLine("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj", 72, 400);
  RunPageFlow(b.page(), FlowTarget::kPlainText, LayoutMode::kAsExtracted);
  const std::string texts = ParagraphTexts(*b.page());
  EXPECT_EQ(texts.rfind("note beacon granite meadow harbour ember lantern brighter granite harbour "
                        "ledger quarry.\n",
                        0),
            0u)
      << texts;
}
