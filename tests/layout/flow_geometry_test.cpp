#include <gtest/gtest.h>

#include <cmath>

#include "foundation/measure.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/flow_measure.h"
#include "layout/flow/font_sizes.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

TEST(FlowGeometry, IntersectionGivesOverlapOrMinusGap) {
  struct Case {
    RectF a, b;
    float width;
  } cases[] = {
      {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), 0},   // touching
      {Rect(0, 0, 10, 10), Rect(15, 0, 10, 10), -5},  // 5 apart
      {Rect(0, 0, 10, 10), Rect(6, 0, 10, 10), 4},    // overlapping
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(IntersectRect(c.a, c.b).width, c.width);
    EXPECT_FLOAT_EQ(IntersectRect(c.b, c.a).width, c.width);
  }
}

TEST(FlowGeometry, UnionCoversBoth) {
  RectF u = UnionRect(Rect(10, 20, 5, 5), Rect(0, 30, 5, 10));
  EXPECT_FLOAT_EQ(u.x, 0);
  EXPECT_FLOAT_EQ(u.y, 20);
  EXPECT_FLOAT_EQ(u.width, 15);
  EXPECT_FLOAT_EQ(u.height, 20);
}

TEST(FlowGeometry, LessByTopIsAStableSortKey) {
  nsPDFData::NodeList words = {MakeWord("b", 0, 20, 1), MakeWord("a", 0, 10, 2),
                               MakeWord("c", 0, 20, 3)};
  words.sort(LessByTop);
  std::vector<int> items;
  for (auto* w : words) items.push_back(nsPDFData::AsWord(w)->itemNo);
  EXPECT_EQ(items, (std::vector<int>{2, 1, 3}));
  words.clear();
}

TEST(FlowGeometry, RecomputeBoundsSkipsEmptyLinesAndSortsWords) {
  CTextLine* empty = KitArena().Make<CTextLine>(nsPDFData::kTextLine);
  CTextLine* line = MakeLine({MakeWord("right", 100, 50, 2), MakeWord("left", 40, 50, 1)});
  CTextLine* paragraph(MakeContainer(nsPDFData::kTextParagraph, {empty, line}));
  paragraph->rect = Rect(0, 0, 0, 0);
  RectF r = RecomputeBounds(paragraph);
  EXPECT_FLOAT_EQ(r.x, 40);
  EXPECT_FLOAT_EQ(r.y, 50);
  EXPECT_EQ(DumpNode(paragraph), "P\n L\n L left right\n");

  CTextLine bare(nsPDFData::kTextParagraph);
  bare.rect = Rect(1, 2, 3, 4);
  EXPECT_TRUE(IsEmptyCollected(RecomputeBounds(&bare)));
  EXPECT_FLOAT_EQ(bare.rect.x, 1);  // left unchanged
}

TEST(FlowMeasure, WordMeasuredOnceUnlessWidthWasZero) {
  ResetFakeMeasureCalls();
  nsPDFData::CTextWord* w(MakeWord("abcd", 0, 0, 0, {10}));
  MeasuredSize m = MeasureWord(w, FakeMeasure);
  EXPECT_FLOAT_EQ(m.width, 20);
  EXPECT_FLOAT_EQ(m.height, 12);
  w->text = u"changed text";
  EXPECT_FLOAT_EQ(MeasureWord(w, FakeMeasure).width, 20);
  EXPECT_EQ(FakeMeasureCalls(), 1);

  nsPDFData::CTextWord* empty(MakeWord("", 0, 0, 0, {10}));
  empty->format.size = 0;  // measures 0 wide: asked again next time
  MeasureWord(empty, FakeMeasure);
  MeasureWord(empty, FakeMeasure);
  EXPECT_EQ(FakeMeasureCalls(), 3);
  EXPECT_FLOAT_EQ(MeasureSpace(w, FakeMeasure).width, 2.5f);
}

TEST(FlowMeasure, LineHeightAndItemRanges) {
  CTextLine* line(MakeLine({MakeWord("a", 0, 0, 7, {10}), MakeWord("b", 20, 0, 3, {20})}));
  EXPECT_FLOAT_EQ(MeasureLineHeight(line, FakeMeasure), 24);
  ItemRange r = LineItemRange(line);
  EXPECT_EQ(r.lowest, 3);
  EXPECT_EQ(r.highest, 7);
  CTextLine none(nsPDFData::kTextLine);
  EXPECT_FLOAT_EQ(MeasureLineHeight(&none, FakeMeasure), -1);
  ItemRange e = LineItemRange(&none);
  EXPECT_EQ(e.lowest, INT_MAX);  // above any real item number, however many spans a page has
  EXPECT_EQ(e.highest, -1);
  nsPDFData::CLogicTable* table(MakeTable(Rect(0, 0, 100, 33), 1, 1));
  EXPECT_FLOAT_EQ(MeasureLineHeight(table, FakeMeasure), 33);
}

// A reader sets a line of a face's own spacing in whole twips: 13.428 pt for Calibri (Carlito)
// at 11 pt becomes 13.45, which a column of fifty lines would otherwise miss by a point.
TEST(FlowMeasure, FaceLineHeightsComeInWholeTwips) {
  const struct {
    const char* face;
    float size;
    bool bold;
    float height;
  } cases[] = {
      {"Calibri", 11, false, 13.45f},    {"Calibri", 14, true, 17.1f},
      {"Cambria", 11, false, 12.65f},    {"DejaVu Serif", 11, false, 12.8f},
      {"DejaVu Serif", 7, false, 8.15f},
  };
  for (const auto& c : cases) {
    CTextLine* line(MakeLine({MakeWord("Hg", 0, 0, 0, {c.size, c.face, c.bold})}));
    const float height = MeasureLineHeight(line, MeasureTextFor(LineHeightRule::kFontMetrics));
    EXPECT_NEAR(height, c.height, 1e-4) << c.face << " " << c.size;
    EXPECT_NEAR(height * 20, std::round(height * 20), 1e-3) << c.face << " " << c.size;
  }
  // Heights of other measures (slide text boxes, fakes) are left as measured.
  CTextLine* slide(MakeLine({MakeWord("Hg", 0, 0, 0, {11.3f, "Calibri"})}));
  EXPECT_NEAR(MeasureLineHeight(slide, MeasureTextFor(LineHeightRule::kFixedMultipleOfSize)),
              11.3f * 1.2f, 1e-4);
}

// A reader sets a line of several faces from the highest ascent to the deepest descent, each
// face's in whole twips: a bold word (ascent 206.6 twips, set 207) in a regular line of DejaVu
// Serif (descent 51.9, set 52 of its 256) makes the line 259 twips tall, where either face's own
// line is 256 or 258.
TEST(FlowMeasure, LineInSeveralFacesReachesFromTheHighestAscentToTheDeepestDescent) {
  const auto height = [](std::initializer_list<nsPDFData::CTextWord*> words) {
    return MeasureLineHeight(MakeLine(words), MeasureTextFor(LineHeightRule::kFontMetrics));
  };
  const WordStyle regular{11, "DejaVu Serif"};
  const WordStyle bold{11, "DejaVu Serif", true};
  const WordStyle italic{11, "DejaVu Serif", false, true};
  EXPECT_NEAR(height({MakeWord("plain", 0, 0, 0, regular)}), 12.8f, 1e-4);
  EXPECT_NEAR(height({MakeWord("bold", 0, 0, 0, bold)}), 12.9f, 1e-4);
  EXPECT_NEAR(height({MakeWord("plain", 0, 0, 0, regular), MakeWord("bold", 40, 0, 1, bold)}),
              12.95f, 1e-4);
  // Faces of the same metrics make a line of their own height.
  EXPECT_NEAR(height({MakeWord("plain", 0, 0, 0, regular), MakeWord("slant", 40, 0, 1, italic)}),
              12.8f, 1e-4);
}

TEST(FlowMeasure, SymbolFaceBulletLeavesTheLineHeightToItsText) {
  // The bullet is written in its text's face, so a taller symbol face must not open the line up;
  // alone on its line it keeps its own height, and a symbol that is no bullet counts as text.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> words;  // text, face; the first at 14 pt
    float height;
  } cases[] = {
      {"bullet then text", {{"\xEF\x82\xB7", "Symbol"}, {"text", "Arial"}}, 12},
      {"Wingdings bullet then text", {{"\xEF\x81\xAC", "Wingdings"}, {"text", "Arial"}}, 12},
      {"bullet alone", {{"\xEF\x82\xB7", "Symbol"}}, 16.8f},
      {"a symbol that is no bullet", {{"\xCE\xB1", "Symbol"}, {"text", "Arial"}}, 16.8f},
  };
  for (const Case& c : cases) {
    std::vector<nsPDFData::CTextWord*> words;
    float x = 0;
    for (const auto& [text, face] : c.words) {
      words.push_back(MakeWord(text, x, 0, 0, {words.empty() ? 14.0f : 10.0f, face}));
      x += 20;
    }
    EXPECT_FLOAT_EQ(MeasureLineHeight(MakeLine(words), FakeMeasure), c.height) << c.name;
  }
}

TEST(FontSizes, DominantSizeTiesGoToTheSmaller) {
  CTextLine* tie(MakeLine({MakeWord("a", 0, 0, 0, {10.4f}), MakeWord("b", 0, 0, 0, {10.4f}),
                           MakeWord("c", 0, 0, 0, {12.9f}), MakeWord("d", 0, 0, 0, {12.9f})}));
  EXPECT_EQ(DominantFontSize(tie), 10);
  CTextLine* most(MakeLine(
      {MakeWord("a", 0, 0, 0, {11}), MakeWord("b", 0, 0, 0, {9}), MakeWord("c", 0, 0, 0, {9})}));
  EXPECT_EQ(DominantFontSize(most), 9);
  CTextLine none(nsPDFData::kTextLine);
  EXPECT_EQ(DominantFontSize(&none), 0);
}

TEST(FontSizes, SizesThatAreNoNumberCountAsZeroAndHugeOnesAreClamped) {
  CTextLine* line(MakeLine({MakeWord("a", 0, 0, 0, {NAN}), MakeWord("b", 0, 0, 0, {INFINITY}),
                            MakeWord("c", 0, 0, 0, {-3.0e9f})}));
  SizeHistogram histogram;
  AddLineToHistogram(histogram, line);
  EXPECT_EQ(histogram, (SizeHistogram{{-1000000, 1}, {0, 1}, {1000000, 1}}));
}

namespace {

// Sizes of each line's first word after EvenPageFontSizes on one paragraph of such lines.
std::vector<float> EvenSizes(const std::vector<float>& sizes) {
  PageBuilder b;
  auto* paragraph = KitArena().Make<CTextLine>(nsPDFData::kTextParagraph);
  float y = 100;
  for (float size : sizes) {
    if (size == 0) {
      auto* empty = KitArena().Make<CTextLine>(nsPDFData::kTextLine);
      empty->rect = Rect(72, y, 0, 0);
      paragraph->children.push_back(empty);
    } else {
      paragraph->children.push_back(MakeLine({MakeWord("x", 72, y, 0, {size})}));
    }
    y += 30;
  }
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {paragraph}));
  EvenPageFontSizes(b.page());
  std::vector<float> out;
  for (auto* child : paragraph->children) {
    auto* line = nsPDFData::AsLine(child);
    out.push_back(line->words.empty() ? 0 : nsPDFData::AsWord(line->words.front())->format.size);
  }
  return out;
}

}  // namespace

TEST(FontSizes, EvenPageFontSizesBreaksRunsWhenTheSpreadPasses2) {
  EXPECT_EQ(EvenSizes({10, 11, 12, 20, 21}), (std::vector<float>{12, 12, 12, 21, 21}));
  EXPECT_EQ(EvenSizes({10, 11, 14}), (std::vector<float>{11, 11, 14}));
  EXPECT_EQ(EvenSizes({0, 12, 12}), (std::vector<float>{0, 12, 12}));
}

TEST(FlowGeometry, ContentOrderSortKeepsEqualsInOrderAndWordlessBlocksLast) {
  auto block = [](int itemNo) {
    CTextLine* line = MakeLine({MakeWord("w", 0, 0, itemNo)});
    CTextLine* paragraph = MakeContainer(nsPDFData::kTextParagraph, {line});
    return MakeContainer(nsPDFData::kTextBlock, {paragraph});
  };
  CTextLine* empty = MakeContainer(nsPDFData::kTextBlock, {});
  CTextLine* later = block(7);
  CTextLine* first = block(2);
  CTextLine* tieA = block(5);
  CTextLine* tieB = block(5);
  nsPDFData::NodeList blocks = {empty, later, tieA, first, tieB};
  SortByContentOrder(blocks);
  EXPECT_EQ(blocks, (nsPDFData::NodeList{first, tieA, tieB, later, empty}));
}
