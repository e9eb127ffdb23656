#include <gtest/gtest.h>

#include "layout/flow/paragraph_split.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

struct Row {
  std::string text;
  float x;
  float y;
};

// Splits a column of 10-pt lines (12 tall) with right limit 300; returns the dump.
std::string Split(const std::vector<Row>& rows, float rightLimit = 300) {
  PageBuilder b;
  std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
  for (const Row& r : rows) column->children.push_back(MakeLine(b.Words(r.text, r.x, r.y)));
  MismatchFonts fonts;
  SplitParagraphs(KitArena(), FakeMeasure, column.get(), rightLimit, 791, fonts);
  return DumpNode(column.get());
}

// A line of 10-pt text that ends close to x = 300 (36 five-letter words would not fit).
const std::string kFull =
    "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj";  // 10 x 20 + 9 x 2.5 = 222.5

}  // namespace

TEST(SplitParagraphs, WrappedLinesFormOneParagraph) {
  // Ends at 72 + 222.5 = 294.5; "continued" (45 wide) would not fit before 300.
  const std::string second = "continued zzzz yyyy xxxx wwww vvvv uuuu tttt";  // ends at 289.5
  EXPECT_EQ(Split({{kFull, 72, 100}, {second, 72, 114}, {"ends.", 72, 128}}, 300),
            "P\n Q\n  L " + kFull + "\n  L " + second + "\n  L ends.\n");
}

TEST(SplitParagraphs, ShortLineWhoseSuccessorWouldHaveFittedEndsItsParagraph) {
  EXPECT_EQ(Split({{kFull, 72, 100}, {"Short end.", 72, 114}, {"New paragraph starts", 72, 128}}),
            "P\n Q\n  L " + kFull + "\n  L Short end.\n Q\n  L New paragraph starts\n");
}

TEST(SplitParagraphs, NextTokenMustFitWithItsBlankBeforeTheWidestLineEnd) {
  // The widest line ends at 294.5; the middle line ends at x + 200 and "wxyz" needs a blank (2.5)
  // and 20 more.
  const std::string middle = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";
  struct Case {
    float middleX;
    bool cut;
  } cases[] = {
      {71, true},      // "wxyz" would have ended at 293.5: the line was cut early
      {73.5f, false},  // at 296, past every line seen, though within a blank of the widest
  };
  for (const Case& c : cases) {
    std::string whole = "P\n Q\n  L " + kFull + "\n  L " + middle + "\n  L wxyz ends.\n";
    std::string cut = "P\n Q\n  L " + kFull + "\n  L " + middle + "\n Q\n  L wxyz ends.\n";
    EXPECT_EQ(Split({{kFull, 72, 100}, {middle, c.middleX, 114}, {"wxyz ends.", 72, 128}}),
              c.cut ? cut : whole)
        << c.middleX;
  }
}

TEST(SplitParagraphs, MarkersAndTablesStartTheirOwnParagraphs) {
  EXPECT_EQ(Split({{kFull, 72, 100}, {"- dash item", 72, 114}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L - dash item\n");
  EXPECT_EQ(Split({{kFull, 72, 100}, {"• bullet", 72, 114}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L • bullet\n");
  PageBuilder b;
  std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
  column->children.push_back(MakeLine(b.Words(kFull, 72, 100)));
  column->children.push_back(MakeTable(Rect(72, 114, 200, 40), 1, 1));
  column->children.push_back(MakeLine(b.Words("after the table", 72, 160)));
  MismatchFonts fonts;
  SplitParagraphs(KitArena(), FakeMeasure, column.get(), 300, 791, fonts);
  EXPECT_EQ(DumpNode(column.get()),
            "P\n Q\n  L " + kFull + "\n Q\n  T 1x1\n Q\n  L after the table\n");
}

TEST(SplitParagraphs, AnOptionOpeningALineGoesOnWithTheSentenceAbove) {
  // "-o" is no dash of a list: the wrap test tells, and the line did wrap.
  EXPECT_EQ(Split({{kFull, 72, 100}, {"-o option to the builtin.", 72, 114}}),
            "P\n Q\n  L " + kFull + "\n  L -o option to the builtin.\n");
  // Below a line that opens with a dash too, it is the next of a list of options.
  const std::string first = "-a aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";  // ends at 289.5
  EXPECT_EQ(Split({{first, 72, 100}, {"-b second option.", 72, 114}}),
            "P\n Q\n  L " + first + "\n Q\n  L -b second option.\n");
  // A dash drawn as a run of its own, touching its option, is the option's.
  PageBuilder b;
  std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
  column->children.push_back(MakeLine(b.Words(kFull, 72, 100)));
  std::vector<nsPDFData::CTextWord*> option = {MakeWord("-", 72, 114)};
  for (nsPDFData::CTextWord* w : b.Words("vkpf a.tar.", 77, 114)) option.push_back(w);
  column->children.push_back(MakeLine(option));
  MismatchFonts fonts;
  SplitParagraphs(KitArena(), FakeMeasure, column.get(), 300, 791, fonts);
  EXPECT_EQ(column->children.size(), 1u) << DumpNode(column.get());
}

TEST(SplitParagraphs, FarApartLinesStaySeparate) {
  EXPECT_EQ(Split({{kFull, 72, 100}, {"far below", 72, 160}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L far below\n");
}

TEST(SplitParagraphs, TabLineIsAParagraphByItself) {
  PageBuilder b;
  std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
  column->children.push_back(MakeLine({MakeWord("Name", 72, 100), MakeWord("Value", 200, 100)}));
  column->children.push_back(MakeLine(b.Words("next line of text", 72, 114)));
  MismatchFonts fonts;
  SplitParagraphs(KitArena(), FakeMeasure, column.get(), 300, 791, fonts);
  EXPECT_EQ(DumpNode(column.get()), "P\n Q\n  L Name Value\n Q\n  L next line of text\n");
}

TEST(SplitParagraphs, SmallFirstLineIndentKeepsAPairHangingIndentDoesNot) {
  // The second line's second character ends within 3 pt of the first line's x.
  EXPECT_EQ(Split({{"    " + kFull, 82, 100}, {"tail of it.", 72, 114}}),
            "P\n Q\n  L " + kFull + "\n  L tail of it.\n");
  EXPECT_EQ(Split({{kFull, 72, 100}, {"hanging line", 110, 114}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L hanging line\n");
}

TEST(SplitParagraphs, APairWhoseIndentedFirstLineWrappedIsOneParagraph) {
  // An indent of three characters, the first line reaching the column's edge: one paragraph.
  EXPECT_EQ(Split({{kFull, 72, 86}, {"x.", 72, 100}, {kFull, 87, 114}, {"tail of it.", 72, 128}}),
            "P\n Q\n  L " + kFull + "\n  L x.\n Q\n  L " + kFull + "\n  L tail of it.\n");
  // A first line short of the edge, after which the next word would have fitted, stands alone;
  // so does a line set far in (a date flush right).
  EXPECT_EQ(
      Split({{kFull, 72, 86}, {"x.", 72, 100}, {"short first", 87, 114}, {"tail of it.", 72, 128}}),
      "P\n Q\n  L " + kFull + "\n  L x.\n Q\n  L short first\n Q\n  L tail of it.\n");
  EXPECT_EQ(
      Split(
          {{kFull, 72, 86}, {"x.", 72, 100}, {"dated today", 240, 114}, {"tail of it.", 72, 128}}),
      "P\n Q\n  L " + kFull + "\n  L x.\n Q\n  L dated today\n Q\n  L tail of it.\n");
}

TEST(SplitParagraphs, BodySetInFromItsHeadingsKeepsItsLastLines) {
  // A manual's body is set in from its section titles, which hang out to the left. Its full lines
  // are no shorter for that than the last line's start; each paragraph keeps its last line.
  const std::string body = "P\n Q\n  L NAME\n Q\n  L " + kFull + "\n  L " + kFull + "\n  L ends.\n";
  EXPECT_EQ(Split({{"NAME", 30, 86}, {kFull, 72, 100}, {kFull, 72, 114}, {"ends.", 72, 128}}),
            body);
}

TEST(SplitParagraphs, ALastLineOpeningWithANumberStartsAParagraphAlone) {
  // "1 otherwise." reads like an enumeration ("a lone digit followed by a space"): it starts a
  // paragraph, and the lines above it stay one.
  EXPECT_EQ(Split({{kFull, 72, 100}, {kFull, 72, 114}, {"1 otherwise.", 72, 128}}),
            "P\n Q\n  L " + kFull + "\n  L " + kFull + "\n Q\n  L 1 otherwise.\n");
  EXPECT_EQ(Split({{kFull, 72, 100}, {"1 otherwise.", 72, 114}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L 1 otherwise.\n");
}

TEST(SplitParagraphs, WingdingsBulletContinuationAlignsWithTheText) {
  PageBuilder b;
  for (float secondX : {80.0f, 100.0f}) {
    std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
    std::vector<nsPDFData::CTextWord*> first =
        b.Words(kFull, 80, 100);  // one blank after the bullet
    first.insert(first.begin(), MakeWord("l", 72, 100, 0, {.font = "Wingdings"}));
    column->children.push_back(MakeLine(first));
    column->children.push_back(MakeLine(b.Words("continued text", secondX, 114)));
    MismatchFonts fonts;
    SplitParagraphs(KitArena(), FakeMeasure, column.get(), 330, 791, fonts);
    EXPECT_EQ(column->children.size(), secondX == 80 ? 1u : 2u) << secondX;
  }
}

TEST(SplitParagraphs, OnlyThePairingFallbackBridgesAWideGap) {
  // 2.3 line heights apart (over 2.1, under 2.5), nothing below: a pair.
  EXPECT_EQ(Split({{kFull, 72, 100}, {"after a gap", 72, 112 + 2.3f * 12}}),
            "P\n Q\n  L " + kFull + "\n  L after a gap\n");
  // 2.6 line heights: apart.
  EXPECT_EQ(Split({{kFull, 72, 100}, {"after a gap", 72, 112 + 2.6f * 12}}),
            "P\n Q\n  L " + kFull + "\n Q\n  L after a gap\n");
}

namespace {

// A line of words of `font` from x at y.
CTextLine* FontLine(PageBuilder& b, const std::string& text, float x, float y,
                    const std::string& font = "Arial") {
  LineStyle style;
  style.word.font = font;
  return MakeLine(b.Words(text, x, y, style));
}

// A list item's first line: the label at 72 in `labelFace`, its text from 90.
CTextLine* ItemLine(PageBuilder& b, const std::string& label, const std::string& text, float y,
                    const std::string& labelFace = "Arial") {
  std::vector<nsPDFData::CTextWord*> words = {MakeWord(label, 72, y, 0, {.font = labelFace})};
  for (nsPDFData::CTextWord* w : b.Words(text, 90, y)) words.push_back(w);
  return MakeLine(words);
}

std::string SplitLines(const std::vector<CTextLine*>& lines) {
  std::unique_ptr<CTextLine> column(new CTextLine(nsPDFData::kTextParagraph));
  for (CTextLine* line : lines) column->children.push_back(line);
  MismatchFonts fonts;
  SplitParagraphs(KitArena(), FakeMeasure, column.get(), 300, 791, fonts);
  return DumpNode(column.get());
}

const std::string kItemText = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";  // 90 to 267.5

}  // namespace

TEST(SplitParagraphs, WrappedListItemStaysOneParagraphUnderItsText) {
  // A number followed by three blanks' gap and a bullet followed by a tab's, the bullet also in a
  // symbol face (as its private-use character or the standard one): either way the wrapped line
  // at the item's text continues the item, and the label's gap becomes a tab there.
  const std::pair<std::string, std::string> labels[] = {{"1.", "Arial"},
                                                        {"\xE2\x80\xA2", "Arial"},
                                                        {"\xEF\x82\xB7", "Symbol"},
                                                        {"\xE2\x80\xA2", "Symbol"}};
  for (const auto& [label, face] : labels) {
    PageBuilder b;
    CTextLine* first = ItemLine(b, label, kItemText, 100, face);
    const std::string dump = SplitLines(
        {first, FontLine(b, "continued item.", 90, 112), ItemLine(b, label, "next", 124, face)});
    EXPECT_EQ(dump, "P\n Q\n  L " + label + " " + kItemText + "\n  L continued item.\n Q\n  L " +
                        label + " next\n")
        << label << " " << face;
    const nsPDFData::CTextWord* labelWord = nsPDFData::AsWord(first->words.front());
    EXPECT_EQ(labelWord->spacesAfter, -1) << label << " " << face;
    EXPECT_FLOAT_EQ(labelWord->tabPosition, 90) << label << " " << face;
  }
}

TEST(SplitParagraphs, ATermHangingOutOfItsWrappedTextStaysOneParagraph) {
  // A manual's options: a term, a gap of three blanks, its text; the lines below start where
  // the text does. A pair is one paragraph, and so are two full lines and a short one, which
  // end at the column's right edge from two left edges as right-aligned lines would.
  struct Case {
    const char* name;
    std::string second;
    std::string third;
  };
  const Case cases[] = {{"a pair, then the next term", "continued text.", ""},
                        {"two full lines and a short one", kItemText, "ends."}};
  for (const Case& c : cases) {
    PageBuilder b;
    CTextLine* first = ItemLine(b, "-x", kItemText, 100);
    std::vector<CTextLine*> lines = {first, FontLine(b, c.second, 90, 112)};
    std::string expected = "P\n Q\n  L -x " + kItemText + "\n  L " + c.second + "\n";
    if (!c.third.empty()) {
      lines.push_back(FontLine(b, c.third, 90, 124));
      expected += "  L " + c.third + "\n";
    }
    lines.push_back(ItemLine(b, "-y", "next", 136));
    expected += " Q\n  L -y next\n";
    EXPECT_EQ(SplitLines(lines), expected) << c.name;
    const nsPDFData::CTextWord* term = nsPDFData::AsWord(first->words.front());
    EXPECT_EQ(term->spacesAfter, -1) << c.name;
    EXPECT_FLOAT_EQ(term->tabPosition, 90) << c.name;
  }
  // A line whose text after a wide gap does not stand over the next line is no term.
  PageBuilder b;
  EXPECT_EQ(
      SplitLines({ItemLine(b, "-x", kItemText, 100), FontLine(b, "continued text.", 100, 112)}),
      "P\n Q\n  L -x " + kItemText + "\n Q\n  L continued text.\n");
}

TEST(SplitParagraphs, WrappedItemAtTheGapOfTheListStaysOneParagraph) {
  // The items of a list stand as far apart as the lines of one item: the gap below the wrapped
  // line is the gap above it, though the boxes' float sums make it a hair smaller.
  PageBuilder b;
  const std::string dump = SplitLines({ItemLine(b, "\xE2\x80\xA2", kItemText, 498.99f),
                                       FontLine(b, "continued item.", 90, 512.89f),
                                       ItemLine(b, "\xE2\x80\xA2", "next", 526.79f)});
  EXPECT_EQ(dump, "P\n Q\n  L \xE2\x80\xA2 " + kItemText +
                      "\n  L continued item.\n Q\n  L \xE2\x80\xA2 next\n");
}

TEST(SplitParagraphs, LineOpeningInTheSymbolFaceWithoutTextStandsAlone) {
  PageBuilder b;
  const std::string dump =
      SplitLines({MakeLine({MakeWord("\xEF\x82\xB7", 72, 100, 0, {.font = "Symbol"})}),
                  FontLine(b, "text below", 72, 112)});
  EXPECT_EQ(dump, "P\n Q\n  L \xEF\x82\xB7\n Q\n  L text below\n");
}

TEST(SplitParagraphs, WrappedLineNotUnderTheItemsTextStartsAParagraph) {
  PageBuilder b;
  EXPECT_EQ(
      SplitLines({ItemLine(b, "1.", kItemText, 100), FontLine(b, "continued item.", 100, 112)}),
      "P\n Q\n  L 1. " + kItemText + "\n Q\n  L continued item.\n");
}

TEST(SplitParagraphs, ShortLineFollowedByAnotherFamilyOrScriptEndsItsParagraph) {
  const std::string arabic =
      "\xD8\xB0\xD9\x87\xD8\xA8 \xD8\xA7\xD9\x84\xD9\x88\xD9\x84\xD8\xAF "
      "\xD8\xA5\xD9\x84\xD9\x89";  // three words
  const std::string hebrew = "\xD7\x94\xD7\x99\xD7\x9C\xD7\x93 \xD7\x94\xD7\x9C\xD7\x9A";  // two
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;  // text, font
    std::string expected;                                    // after the opening paragraph
  };
  const Case cases[] = {
      {"code, then Arabic and Hebrew",
       {{"grove = harbour.open(42);", "DejaVuSansMono"},
        {arabic, "DejaVuSans"},
        {hebrew, "DejaVuSans"}},
       " Q\n  L grove = harbour.open(42);\n Q\n  L " + arabic + "\n Q\n  L " + hebrew + "\n"},
      {"Arabic, then Hebrew in the same face",
       {{arabic, "DejaVuSans"}, {hebrew, "DejaVuSans"}},
       " Q\n  L " + arabic + "\n Q\n  L " + hebrew + "\n"},
      {"two lines of code in one face stay together",
       {{"grove = harbour.open(42);", "DejaVuSansMono-Bold"}, {"x = 1;", "DejaVuSansMono"}},
       " Q\n  L grove = harbour.open(42);\n  L x = 1;\n"},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    // A paragraph whose last line is short sets the column's width.
    std::vector<CTextLine*> lines = {FontLine(b, kFull, 72, 100), FontLine(b, "ends.", 72, 112)};
    float y = 124;
    for (const auto& [text, font] : c.lines) {
      lines.push_back(FontLine(b, text, 72, y, font));
      y += 12;
    }
    EXPECT_EQ(SplitLines(lines), "P\n Q\n  L " + kFull + "\n  L ends.\n" + c.expected) << c.name;
  }
}

TEST(SplitParagraphs, ShortLineBetweenJustifiedLinesEndsItsParagraph) {
  // "continued" (45 wide) would not have fitted behind the short line, which ends at 272.
  const std::string shortLine = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii";
  const std::string next = "continued bbbb bbbb bbbb bbbb bbbb bbbb cccccccc";    // ends at 294.5
  const std::string ragged = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjj";  // at 289.5
  struct Case {
    const char* name;
    std::string second;  // the line before the short one
    std::string expected;
  };
  const Case cases[] = {
      {"the lines around it end together", kFull,
       "P\n Q\n  L " + kFull + "\n  L " + kFull + "\n  L " + shortLine + "\n Q\n  L " + next +
           "\n  L ends.\n"},
      {"ragged lines stay one paragraph", ragged,
       "P\n Q\n  L " + kFull + "\n  L " + ragged + "\n  L " + shortLine + "\n  L " + next +
           "\n  L ends.\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Split({{kFull, 72, 100},
                     {c.second, 72, 114},
                     {shortLine, 72, 128},
                     {next, 72, 142},
                     {"ends.", 72, 156}}),
              c.expected)
        << c.name;
  }
}

TEST(SplitParagraphs, OneLineParagraphsInAJustifiedColumnStayApart) {
  // Two short lines at the column's pitch: "continued" (45 wide) would have fitted behind the
  // first (ending at 227) before the column's right edge (294.5), but not before the second's end.
  const std::string first = "aaaa bbbb cccc dddd eeee ffff gggg";
  const std::string second = "continued bbbb";
  const std::string ragged = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjj";  // at 289.5
  struct Case {
    const char* name;
    std::string lines[3];  // the first paragraph's three lines above "ends."
    bool apart;
  };
  const Case cases[] = {
      {"full lines ending together: a justified column", {kFull, kFull, kFull}, true},
      {"ragged lines: the wrap test alone", {kFull, ragged, kFull}, false},
  };
  for (const Case& c : cases) {
    const std::string above = "P\n Q\n  L " + c.lines[0] + "\n  L " + c.lines[1] + "\n  L " +
                              c.lines[2] + "\n  L ends.\n";
    EXPECT_EQ(Split({{c.lines[0], 72, 100},
                     {c.lines[1], 72, 114},
                     {c.lines[2], 72, 128},
                     {"ends.", 72, 142},
                     {first, 72, 156},
                     {second, 72, 170}}),
              above + (c.apart ? " Q\n  L " + first + "\n Q\n  L " + second + "\n"
                               : " Q\n  L " + first + "\n  L " + second + "\n"))
        << c.name;
  }
}

TEST(SplitParagraphs, RightAlignedLinesWrapIntoOneParagraphButTotalsStayApart) {
  // Lines ending at 300, set from x = 300 minus their width: 222.5, 200 and 47.5 wide. The next
  // line's first word would not have started within the column's text (from 77.5) after the
  // first two; a signature's two short lines end of themselves.
  const std::string first = kFull;
  const std::string second = "kkkk llll mmmm nnnn oooo pppp qqqq rrrr ssss";
  const std::string third = "ttttt end.";
  const std::string paragraph = " Q\n  L " + first + "\n  L " + second + "\n  L " + third + "\n";
  EXPECT_EQ(Split({{first, 77.5f, 100},
                   {second, 100, 114},
                   {third, 252.5f, 128},
                   {"Signed here", 247.5f, 160},
                   {"by me", 277.5f, 174}}),
            "P\n" + paragraph + " Q\n  L Signed here\n Q\n  L by me\n");
  // A block of totals set flush right under a column of amounts: lines ending in figures one
  // above the other are entries, each a paragraph, though none would have fitted after another.
  EXPECT_EQ(Split({{"Subtotal 512.60", 227.5f, 100},
                   {"VAT 20% 102.52", 232.5f, 114},
                   {"Total 615.12", 242.5f, 128}}),
            "P\n Q\n  L Subtotal 512.60\n Q\n  L VAT 20% 102.52\n Q\n  L Total 615.12\n");
}

TEST(SplitParagraphs, RightToLeftLinesWrapAsTheMirrorImageOfLeftToRightOnes) {
  // Hebrew lines start at the column's right edge (294.5) and the page shows each word's letters
  // left to right. A heading ends at the right edge like every full line, yet ends short on the
  // left, where a right-to-left line ends: it is no line of the paragraph under it, whose first
  // two lines are full and whose last ends short on the left. The English paragraph below keeps
  // its own reading.
  const std::string full = "אבגד הוזח טיכל מנסע פצקר שתאב גדהו זחטי כלמנ סעפצ";   // 222.5 wide
  const std::string heading = "אבגד הוזח";                                        // 42.5 wide
  const std::string last = "קרשת אבגד.";                                          // 47.5 wide
  const std::string english = "then the English paragraph: supply rose by 4.2%";  // 232.5 wide
  EXPECT_EQ(Split({{heading, 252, 100},
                   {full, 72, 114},
                   {full, 72, 128},
                   {last, 247, 142},
                   {english, 62, 170},
                   {"and demand fell.", 62, 184}}),
            "P\n Q\n  L " + heading + "\n Q\n  L " + full + "\n  L " + full + "\n  L " + last +
                "\n Q\n  L " + english + "\n  L and demand fell.\n");
}

TEST(SplitParagraphs, ALineEndingInAPercentWrapsButFiguresOneAboveTheOtherStayApart) {
  // "4.2%" ends a line of prose as any word does: the sentence goes on below.
  const std::string percent = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii 4.2%";
  EXPECT_EQ(Split({{percent, 72, 100}, {"and demand fell.", 72, 114}}),
            "P\n Q\n  L " + percent + "\n  L and demand fell.\n");
  // A narrow column of figures read as text: each would not have fitted after the one above,
  // yet a lone number is no wrapped line of prose.
  EXPECT_EQ(
      Split({{"-8.9%", 80, 100}, {"45.3%", 80, 114}, {"93999", 80, 128}, {"62437", 80, 142}}, 110),
      "P\n Q\n  L -8.9%\n Q\n  L 45.3%\n Q\n  L 93999\n Q\n  L 62437\n");
}

// A quotation set in from both sides by the same amount: its full lines stand in the column's
// middle as centred lines do, and its last line, short, starts where they do. It is one
// paragraph, not centred lines and a paragraph of their last.
TEST(SplitParagraphs, AQuotationSetInFromBothSidesIsOneParagraph) {
  // The column's text runs from 72 to 294.5 (middle 183.25); the quotation's lines are 132.5
  // wide from 117, their middle the column's.
  const std::string quoted = "kkkk llll mmmm nnnn oooo pppp";
  EXPECT_EQ(Split({{kFull, 72, 100},
                   {"body ends.", 72, 112},
                   {quoted, 117, 130},
                   {quoted, 117, 142},
                   {quoted, 117, 154},
                   {"qqqq rrrr.", 117, 166},
                   {kFull, 72, 184}}),
            "P\n Q\n  L " + kFull + "\n  L body ends.\n Q\n  L " + quoted + "\n  L " + quoted +
                "\n  L " + quoted + "\n  L qqqq rrrr.\n Q\n  L " + kFull + "\n");
}
