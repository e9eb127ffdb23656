#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "layout/flow/line_fitting.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

bool MultipleOf20th(float v) {
  return std::isfinite(v) && std::fabs(v * 20 - std::round(v * 20)) < 1e-3;
}

void ExpectQuantised(const CTextLine* line) {
  for (auto* b : line->words) {
    auto* w = nsPDFData::AsWord(b);
    EXPECT_TRUE(MultipleOf20th(w->charSpacing)) << w->charSpacing;
    EXPECT_TRUE(MultipleOf20th(w->spaceAdjust)) << w->spaceAdjust;
    EXPECT_EQ(w->scalePercent, w->scalePercentAlt);
  }
}

// Measures the line's blanks first, as the flow does, then fits it.
void Fit(CTextLine* line, bool lastLine, FlowTarget target = FlowTarget::kWord,
         float adjustment = 0, float slack = 0) {
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  line->rect.width += slack;
  FitLineToWidth(KitArena(), RightOf(line->rect), line, lastLine, fonts, 0, FakeMeasure, true,
                 adjustment, target);
}

// Whether fitting changed any word of `line`: its scale, character spacing or blank.
bool AnyWordFitted(const CTextLine& line) {
  for (const auto* b : line.words) {
    const CTextWord* w = nsPDFData::AsWord(b);
    if (w->scalePercent != 100 || w->charSpacing != 0 || w->spaceAdjust != 0) return true;
  }
  return false;
}

}  // namespace

TEST(FitLineToWidth, LineAsWideAsMeasuredIsLeftAlone) {
  PageBuilder b;
  // The last line of a paragraph is allowed 0.4 pt of slack.
  CTextLine* line(MakeLine(b.Words("plain words here", 0, 0)));
  Fit(line, true, FlowTarget::kWord, 0, 0.4f);
  for (auto* w : line->words) {
    EXPECT_EQ(nsPDFData::AsWord(w)->scalePercent, 100);
    EXPECT_FLOAT_EQ(nsPDFData::AsWord(w)->charSpacing, 0);
    EXPECT_FLOAT_EQ(nsPDFData::AsWord(w)->spaceAdjust, 0);
  }
  EXPECT_EQ(nsPDFData::AsWord(line->words.back())->spacesAfter, 0);
}

TEST(FitLineToWidth, OneWideBlankTakesTheExcessThroughItsGap) {
  // "ab" + gap of three blank widths + "cd", written with a single blank.
  CTextWord* first = MakeWord("ab", 0, 0);
  CTextLine* line(MakeLine({first, MakeWord("cd", 17.5f, 0, 1)}));
  first->spacesAfter = 1;
  MismatchFonts fonts;
  EXPECT_FLOAT_EQ(GapExcessRatio(line, 2.5f, first), 2);
  FitLineToWidth(KitArena(), 27.5f, line, true, fonts, 0, FakeMeasure, false, 0, FlowTarget::kWord);
  EXPECT_NEAR(first->spaceAdjust, 5.0f, 0.051f);  // two more blank widths on the single blank
  ExpectQuantised(line);
}

TEST(FitLineToWidth, MismatchScalesInWordModeAndOnlySpacesOnSlides) {
  for (FlowTarget target : {FlowTarget::kWord, FlowTarget::kSlide}) {
    // Measured 10 + 2.5 + 10, painted 40 % narrower.
    CTextLine* line(MakeLine({MakeWord("ab", 0, 0, 0, {}, 6), MakeWord("cd", 7.5f, 0, 1, {}, 6)}));
    Fit(line, true, target);
    ASSERT_TRUE(line->widthMismatch);
    int scale = nsPDFData::AsWord(line->words.front())->scalePercent;
    if (target == FlowTarget::kWord) {
      EXPECT_LT(scale, 100);
      EXPECT_GE(scale, 1);
    } else {
      EXPECT_EQ(scale, 100);
    }
    ExpectQuantised(line);
  }
}

TEST(FitLineToWidth, ListItemInAMismatchingFontIsScaledDespiteItsSymbolBullet) {
  // The page's Arial 10 measures narrower than the PDF's text; this item's text is painted 20 %
  // wider than measured (no mismatch of its own), after a bullet in "Symbol".
  CTextLine* line(
      MakeLine({MakeWord("\u2022", 0, 0, 0, {10, "Symbol"}, 6), MakeWord("abcd", 15, 0, 1, {}, 24),
                MakeWord("efgh", 42, 0, 2, {}, 24)}));
  MismatchFonts fonts{{u"Arial", 10}};
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  EXPECT_TRUE(line->uniformFont);
  EXPECT_FALSE(line->widthMismatch);
  FitLineToWidth(KitArena(), RightOf(line->rect), line, true, fonts, 0, FakeMeasure, true, 0,
                 FlowTarget::kWord);
  for (auto* b : line->words) {
    auto* w = nsPDFData::AsWord(b);
    EXPECT_GT(w->scalePercent, 100)
        << "scaled like the page's other Arial lines, not letter-spaced";
    EXPECT_EQ(w->charSpacing, 0);
  }
  ExpectQuantised(line);

  // A symbol word at the end is text of another font: the line is not uniform.
  CTextLine* mixed(
      MakeLine({MakeWord("abcd", 0, 0, 0), MakeWord("\u2022", 25, 0, 1, {10, "Symbol"})}));
  MeasureLineSpaces(FakeMeasure, tab, mixed, 0, fonts);
  EXPECT_FALSE(mixed->uniformFont);
}

TEST(FitLineToWidth, LongLastWordOfASpacelessLineIsSplitForTheCarry) {
  // Ten letters measured 50 wide, painted 51.02 wide on a last line (0.4 slack): 0.62 to add,
  // 0.05 per letter, and a carry of 0.12.
  CTextWord* word = MakeWord("abcdefghij", 0, 0, 0, {}, 51.02f);
  CTextLine* line(MakeLine({word}));
  MismatchFonts fonts;
  FitLineToWidth(KitArena(), 51.02f, line, true, fonts, 0, FakeMeasure, false, 0,
                 FlowTarget::kSlide);
  ASSERT_EQ(line->words.size(), 2u);
  auto* head = nsPDFData::AsWord(line->words.front());
  EXPECT_EQ(head->text, u"abc");
  EXPECT_EQ(word->text, u"defghij");
  EXPECT_NEAR(head->charSpacing - word->charSpacing, 0.05f, 1e-4);
  EXPECT_EQ(head->charRects.size(), 3u);
  ExpectQuantised(line);
}

TEST(FitLineToWidth, TabSegmentsAreFittedApartWithRelativeTabPositions) {
  CTextLine* line(MakeLine({MakeWord("Name", 100, 0), MakeWord("Value", 250, 0, 1)}));
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  ASSERT_TRUE(tab);
  FitLineToWidth(KitArena(), RightOf(line->rect), line, true, fonts, 72, FakeMeasure, false, 0,
                 FlowTarget::kWord);
  auto* name = nsPDFData::AsWord(line->words.front());
  EXPECT_EQ(name->spacesAfter, -1);
  EXPECT_FLOAT_EQ(name->tabPosition, 250 - 72);
  ExpectQuantised(line);
}

TEST(FitLineToWidth, QuantisedAndFiniteOverManyWidths) {
  PageBuilder b;
  for (float stretch : {0.0f, 0.3f, 0.6f, 0.95f, 1.0f, 1.05f, 1.4f, 3.0f}) {
    for (bool last : {true, false}) {
      std::vector<CTextWord*> words = b.Words("fit these words to the width", 0, 0);
      for (CTextWord* w : words) {
        w->rect.x *= stretch;
        w->rect.width *= stretch;
      }
      CTextLine* line(MakeLine(words));
      Fit(line, last, FlowTarget::kWord, 0.3f);
      ExpectQuantised(line);
      for (auto* w : line->words)
        EXPECT_LE(nsPDFData::AsWord(w)->scalePercent, stretch <= 1 ? 100 : 100000);
    }
  }
}

TEST(FitLineToWidth, ZeroSizedWordsGiveNoNaN) {
  CTextLine* line(MakeLine({MakeWord("", 0, 0, 0, {0}, 0, 0), MakeWord("", 0, 0, 1, {0}, 0, 0)}));
  Fit(line, false);
  ExpectQuantised(line);
}

TEST(FitLineToWidth, OwnFacesKeepTheirWidthAndStandInsAreFittedWhenFarOffOrWider) {
  // Measured 10 + 2.5 + 10 (and a trailing blank); painted about 2 % or 40 % wider or narrower.
  const struct {
    FaceOrigin origin;
    float wordWidth;
    bool fitted;
  } cases[] = {
      {FaceOrigin::kDocument, 14, false},    // the document's own face keeps its letters
      {FaceOrigin::kDocument, 6, true},      // but is brought in when wider, so it cannot wrap
      {FaceOrigin::kStandIn, 11.5f, false},  // a few per cent narrower: left alone
      {FaceOrigin::kStandIn, 14, true},      // far narrower: brought out to the document's width
      {FaceOrigin::kStandIn, 6, true},       // wider: brought in
      {FaceOrigin::kNameTable, 14, true},    // a face the output knows is fitted as always
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.origin)) + " " + std::to_string(c.wordWidth));
    CTextWord* first = MakeWord("ab", 0, 0, 0, {}, c.wordWidth);
    CTextWord* second = MakeWord("cd", c.wordWidth + 2.5f, 0, 1, {}, c.wordWidth);
    first->format.faceOrigin = second->format.faceOrigin = c.origin;
    CTextLine* line(MakeLine({first, second}));
    Fit(line, false);
    EXPECT_EQ(AnyWordFitted(*line), c.fitted);
  }
}

// On a page set with pair kerning, a line in the document's own face paints narrower than the
// unkerned measure; the reader kerns it as the document did, so a full line (its ending blank
// aside) a little over its painted width keeps its natural width rather than being cut into
// condensed blanks. Far over, or on a page without kerning, it is brought in as before.
TEST(FitLineToWidth, KernedOwnFaceLinesKeepTheirNaturalWidth) {
  // Ten words measured 20 wide with 2.5-point blanks; each painted `shortfall` narrower.
  const struct {
    bool kerned;
    float shortfall;
    bool fitted;
  } cases[] = {
      {true, 0.22f, false},  // about 1 % of the line: kerning, kept
      {true, 0.4f, false},   // about 2 % less the ending blank's share: still kerning
      {true, 1.1f, true},    // about 5 %: more than kerning takes
      {false, 0.22f, true},  // no kerning on the page: brought in, so it cannot wrap
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kerned) + " " + std::to_string(c.shortfall));
    std::vector<CTextWord*> words;
    float x = 0;
    for (int i = 0; i < 10; ++i) {
      CTextWord* w = MakeWord("abcd", x, 0, i, {}, 20 - c.shortfall);
      w->format.faceOrigin = FaceOrigin::kDocument;
      w->kerned = c.kerned ? 1 : 0;
      words.push_back(w);
      x += 20 - c.shortfall + 2.5f;
    }
    CTextLine* line(MakeLine(words));
    Fit(line, false);
    EXPECT_EQ(AnyWordFitted(*line), c.fitted);
    ExpectQuantised(line);
  }
}

// A short kerned line may lose more to one strong pair than a line's share: DejaVu Serif kerns
// "r." by 1.2 pt, so "over." measures 28.10 as advances and 26.89 shaped. Where its shaped width
// fits what the document painted, the reader sets it so and it keeps its natural width; painted a
// point narrower still, or on a page without kerning, it is brought in.
TEST(FitLineToWidth, KernedRunsThatFitShapedKeepTheirNaturalWidth) {
  const struct {
    bool kerned;
    float painted;
    bool fitted;
  } cases[] = {{true, 26.9f, false}, {true, 25.9f, true}, {false, 26.9f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kerned) + " " + std::to_string(c.painted));
    CTextWord* word = MakeWord("over.", 0, 0, 0, {11, "DejaVu Serif"}, c.painted);
    word->format.faceOrigin = FaceOrigin::kDocument;
    word->kerned = c.kerned ? 1 : 0;
    CTextLine* line(MakeLine({word}));
    MismatchFonts fonts;
    bool tab = false;
    MeasureLineSpaces(&MeasureText, tab, line, 0, fonts);
    FitLineToWidth(KitArena(), RightOf(line->rect), line, true, fonts, 0, &MeasureText, true, 0,
                   FlowTarget::kWord);
    EXPECT_EQ(AnyWordFitted(*line), c.fitted);
  }
}

// A letter-spaced word's letters stand apart inside its box: in the document's own face too it
// is fitted, with character spacing and no scale, and the font is not marked as mismatching.
TEST(FitLineToWidth, LetterSpacedWordsTakeCharacterSpacing) {
  // Measured 4 x 5 = 20; painted 32 wide, each letter's 5-point box 3 points from the next.
  CTextWord* spaced = MakeWord("abcd", 0, 0, 0, {}, 32);
  for (std::size_t i = 0; i < spaced->charRects.size(); ++i) {
    spaced->charRects[i].x = 8 * static_cast<float>(i);
    spaced->charRects[i].width = 5;
  }
  CTextWord* plain = MakeWord("ab", 0, 20);
  spaced->format.faceOrigin = plain->format.faceOrigin = FaceOrigin::kDocument;
  EXPECT_TRUE(IsLetterSpaced(*spaced));
  EXPECT_FALSE(IsLetterSpaced(*plain));
  CTextLine* line(MakeLine({spaced}));
  MismatchFonts fonts;
  bool tab = false;
  MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
  EXPECT_TRUE(fonts.empty());
  FitLineToWidth(KitArena(), RightOf(line->rect), line, true, fonts, 0, FakeMeasure, true, 0,
                 FlowTarget::kWord);
  EXPECT_EQ(spaced->scalePercent, 100);
  EXPECT_NEAR(spaced->charSpacing, 3, 0.2);
  ExpectQuantised(line);

  // Between plain words the spaced word keeps its own spacing, and the plain words theirs: the
  // line's excess is not spread over them all alike.
  CTextWord* before = MakeWord("xy", 0, 0);
  CTextWord* middle = MakeWord("abcd", 12.5f, 0, 1, {}, 32);
  for (std::size_t i = 0; i < middle->charRects.size(); ++i) {
    middle->charRects[i].x = 12.5f + 8 * static_cast<float>(i);
    middle->charRects[i].width = 5;
  }
  CTextWord* after = MakeWord("zw", 47, 0, 2);
  CTextLine* mixed(MakeLine({before, middle, after}));
  MeasureLineSpaces(FakeMeasure, tab, mixed, 0, fonts);
  FitLineToWidth(KitArena(), RightOf(mixed->rect), mixed, true, fonts, 0, FakeMeasure, true, 0,
                 FlowTarget::kWord);
  EXPECT_NEAR(middle->charSpacing, 3, 0.2);
  EXPECT_NEAR(before->charSpacing, 0, 0.2);
  EXPECT_NEAR(after->charSpacing, 0, 0.2);
  ExpectQuantised(mixed);
}

namespace {

struct BlankSpreadCase {
  const char* name;
  float perBlank;    // excess asked of each measured blank (points)
  int blanksPerGap;  // blanks written between neighbouring words
  float leftShort;   // what the line may end short of its excess on purpose
};

// Growing lines end where asked, within one step; a shrinking one gives its last blank one step
// more, so that the reader cannot wrap it.
const BlankSpreadCase kBlankSpreadCases[] = {
    {"growing single blanks", 0.17f, 1, 0},
    {"growing double blanks", 0.17f, 2, 0},
    {"barely growing blanks", 0.07f, 1, 0},
    {"shrinking single blanks", -0.17f, 1, flow::kSpacingStep},
};

}  // namespace

TEST(SpreadExcess, BlanksTogetherTakeTheLinesExcess) {
  for (const BlankSpreadCase& c : kBlankSpreadCases) {
    constexpr int kWords = 12;
    std::vector<CTextWord*> words;
    for (int i = 0; i < kWords; ++i) {
      words.push_back(MakeWord("abcd", 40.0f * static_cast<float>(i), 0));
      words.back()->spacesAfter = i + 1 < kWords ? c.blanksPerGap : 0;
    }
    const float blank = 2.5f;  // FakeMeasure's blank
    ExcessSpread d;
    d.blankTotal = blank * static_cast<float>(c.blanksPerGap * (kWords - 1));
    d.spaceCount = c.blanksPerGap * (kWords - 1);
    d.spaceRatio = c.perBlank / blank;
    d.lastSpaced = words[kWords - 2];
    SpreadExcess(words, d, nullptr, FakeMeasure);
    float given = 0;
    for (const CTextWord* w : words) given += w->spaceAdjust * static_cast<float>(w->spacesAfter);
    const float excess = c.perBlank * static_cast<float>(d.spaceCount);
    EXPECT_LE(std::fabs(given - (excess - c.leftShort)), flow::kSpacingStep + 1e-4f)
        << c.name << ": " << given << " of " << excess;
  }
}

// A line in the document's own face that measures a hair wider than it was painted (the
// document's widths rounded, a pair it kerned) keeps its natural width where its paragraph's
// frame has room for it, as a cell's text has; without a known frame, without room for it past
// the room kept at a line's end, or measuring wider than such noise, it is brought in.
TEST(FitParagraphLines, OwnFaceNoiseKeepsNaturalWidthWhereTheFrameHasRoom) {
  struct Case {
    nsPDFData::ParagraphAlignment alignment;
    float painted;  // measured 20
    std::optional<TextReach> frame;
    bool fitted;
  };
  const Case cases[] = {
      {nsPDFData::kAlignLeft, 19.95f, TextReach{100, 160}, false},
      {nsPDFData::kAlignLeft, 19.95f, std::nullopt, true},
      {nsPDFData::kAlignLeft, 19.95f, TextReach{100, 120.1f}, true},
      {nsPDFData::kAlignRight, 19.95f, TextReach{60, 119.95f}, false},
      {nsPDFData::kAlignRight, 19.95f, TextReach{100, 119.95f}, true},
      {nsPDFData::kAlignLeft, 19, TextReach{100, 160}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.alignment) + " " + std::to_string(c.painted) + " " +
                 std::to_string(c.frame ? c.frame->right : -1));
    CTextWord* word = MakeWord("Item", 100, 0, 0, {}, c.painted);
    word->format.faceOrigin = FaceOrigin::kDocument;
    CTextLine* line = MakeLine({word});
    CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph, {line});
    paragraph->alignment = c.alignment;
    paragraph->rightExtent = RightOf(line->rect);
    MismatchFonts fonts;
    bool tab = false;
    MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
    FitParagraphLines(KitArena(), paragraph, 100, 0, fonts, FakeMeasure, FlowTarget::kWord,
                      c.frame);
    EXPECT_EQ(AnyWordFitted(*line), c.fitted);
  }
}

// A line of a paragraph ends with a blank where the next line's text is parted from it by one,
// and with none where the two run on: CJK on either side, or Thai on both (a Thai line ends
// between two words, which the script writes without a blank).
TEST(FitParagraphLines, ALineEndsWithABlankUnlessTheTextRunsOn) {
  struct Case {
    const char* end;
    const char* next;
    int spacesAfter;
  };
  const Case cases[] = {
      {"winter", "came", 1},
      {"\u0E24\u0E14\u0E39", "\u0E2B\u0E19\u0E32\u0E27", 0},
      {"\u0E24\u0E14\u0E39", "came", 1},
      {"\u6D77\u6E7E", "came", 0},
  };
  for (const Case& c : cases) {
    CTextWord* end = MakeWord(c.end, 0, 0);
    CTextWord* next = MakeWord(c.next, 0, 14);
    CTextLine* paragraph =
        MakeContainer(nsPDFData::kTextParagraph, {MakeLine({end}), MakeLine({next})});
    MismatchFonts fonts;
    bool tab = false;
    for (nsPDFData::CTextBase* line : paragraph->children)
      MeasureLineSpaces(FakeMeasure, tab, static_cast<CTextLine*>(line), 0, fonts);
    FitParagraphLines(KitArena(), paragraph, 0, 0, fonts, FakeMeasure, FlowTarget::kWord,
                      std::nullopt);
    EXPECT_EQ(end->spacesAfter, c.spacesAfter) << c.end << " " << c.next;
  }
}

// Text drawn apart from the line it comes close to (a text box set against a column, drawn
// before the column's text) is another text beside it: a blank goes between them, however close
// they stand. Pieces drawn one after the other that close are one word, unless they lie on a
// tilted line whose text breaks between them (their upright boxes overlap: a header set at 45
// degrees).
TEST(MeasureLineSpaces, TextDrawnApartBesideALineIsSetOffByABlank) {
  struct Case {
    const char* name;
    int nextItem;
    float nextX;
    bool tiltedAfterBreak;
    int blanks;
  };
  const Case cases[] = {{"drawn apart", 40, 30.6f, false, 1},
                        {"drawn next", 8, 30.6f, false, 0},
                        {"tilted, after a break", 8, 24, true, 1},
                        {"tilted, no break", 8, 24, false, 0}};
  for (const Case& c : cases) {
    CTextLine* line(MakeLine(
        {MakeWord("signal", 0, 0, 7, {}, 30), MakeWord("FRAMED", c.nextX, 0, c.nextItem, {}, 40)}));
    nsPDFData::AsWord(line->words.back())->tiltedAfterBreak = c.tiltedAfterBreak ? 1 : 0;
    MismatchFonts fonts;
    bool tab = false;
    MeasureLineSpaces(FakeMeasure, tab, line, 0, fonts);
    EXPECT_EQ(nsPDFData::AsWord(line->words.front())->spacesAfter, c.blanks) << c.name;
  }
}
