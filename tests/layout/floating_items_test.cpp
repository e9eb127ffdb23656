/*
 * Checks how laying out a floating item wraps its content and settles line spacing, position and
 * the blanks between words. Each test puts a kit line or table into an item, runs
 * LayoutFloatingItem with a fake measure and a fresh spacer budget, then reads the result in two
 * places. The item's object has become a container whose first child is the paragraph with the
 * spacing rule, while the original line sits deeper in that tree and is changed in place, so the
 * test's own pointer to it still shows the new rect and blanks.
 */
#include <gtest/gtest.h>

#include "layout/flow/floating_items.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

// The item's rect is a copy, so a test can clear it without touching the object's own.
std::unique_ptr<CFloatItem> Item(nsPDFData::CTextBase* object, int rotation = 0) {
  auto item = std::make_unique<CFloatItem>();
  item->object = object;
  item->rect = object->rect;
  item->rotation = rotation;
  return item;
}

}  // namespace

TEST(LayoutFloatingItem, ShortBoxGrowsAQuarterUpInWordAndHalfOnSlides) {
  for (FlowTarget target : {FlowTarget::kWord, FlowTarget::kSlide}) {
    const bool slide = target == FlowTarget::kSlide;
    // Measured 12 tall, box 20 % shorter.
    CTextLine* line = MakeLine({MakeWord("Drop", 72, 100, 0, {10}, -1, 9.6f)});
    auto item = Item(line);
    MismatchFonts fonts;
    SpacerBudget budget(KitArena());
    LayoutFloatingItem(KitArena(), item.get(), fonts, target, FakeMeasure, budget);
    EXPECT_EQ(DumpNode(item->object.get()), "P\n Q\n  L Drop\n");
    auto* paragraph = nsPDFData::AsLine(nsPDFData::AsLine(item->object.get())->children.front());
    EXPECT_EQ(paragraph->lineRule, nsPDFData::kLineRuleSingle);
    EXPECT_FLOAT_EQ(line->rect.height, 12);
    // The missing height is 12 - 9.6 = 2.4 points; the top moves from 100 to 99.4 for Word and to
    // 98.8 for slides, and the rest of the growth goes downwards.
    EXPECT_FLOAT_EQ(line->rect.y, 100 - 2.4f / (slide ? 2 : 4));
    EXPECT_FLOAT_EQ(nsPDFData::AsLine(item->object.get())->frameRect.y, line->rect.y);
  }
}

TEST(LayoutFloatingItem, TallBoxGetsMultipleSpacing) {
  CTextLine* line = MakeLine({MakeWord("Big", 72, 100, 0, {10}, -1, 24)});
  auto item = Item(line);
  MismatchFonts fonts;
  SpacerBudget budget(KitArena());
  LayoutFloatingItem(KitArena(), item.get(), fonts, FlowTarget::kWord, FakeMeasure, budget);
  auto* paragraph = nsPDFData::AsLine(nsPDFData::AsLine(item->object.get())->children.front());
  EXPECT_EQ(paragraph->lineRule, nsPDFData::kLineRuleMultiple);
  // The spacing is the box height in points, not the ratio 24 / 12 = 2 to the measured height.
  EXPECT_FLOAT_EQ(paragraph->lineSpacing, 24);
}

TEST(LayoutFloatingItem, VerticalTextIsSpacedByVerticalGapsAndNeverTabs) {
  // Rotated words stacked downwards 30 pt apart (12 blank widths of 2.5), and 100,000 pt apart
  // (40,000 blank widths), which takes no more than a thousand blanks.
  for (float secondTop : {140.0f, 100110.0f}) {
    // Both words start at x = 100, so only the distance from the first word's bottom at 110 to the
    // second's top can give a gap.
    CTextLine* line = MakeLine({MakeWord("up", 100, 100, 0, {10}, 12, 10),
                                MakeWord("text", 100, secondTop, 1, {10}, 12, 20)});
    auto item = Item(line, 90);
    MismatchFonts fonts;
    SpacerBudget budget(KitArena());
    LayoutFloatingItem(KitArena(), item.get(), fonts, FlowTarget::kWord, FakeMeasure, budget);
    const int blanks = nsPDFData::AsWord(line->words.front())->spacesAfter;
    EXPECT_GE(blanks, 4) << secondTop;
    EXPECT_LE(blanks, 1000) << secondTop;
    EXPECT_EQ(nsPDFData::AsWord(line->words.back())->spacesAfter, 0) << secondTop;
  }
}

TEST(LayoutFloatingItem, WordsOfATiltedLineKeepTheBlankTheirTextGives) {
  // A watermark turned 20 degrees: the upright box of its second word starts inside the first's.
  CTextLine* line = MakeLine({MakeWord("DRAFT", 145, 403, 0, {34}, 124, 78),
                              MakeWord("COPY", 264, 367, 1, {34}, 104, 70)});
  nsPDFData::AsWord(line->words.back())->tiltedAfterBreak = 1;
  auto item = Item(line, 20);
  MismatchFonts fonts;
  SpacerBudget budget(KitArena());
  LayoutFloatingItem(KitArena(), item.get(), fonts, FlowTarget::kWord, FakeMeasure, budget);
  // The boxes overlap by 5 points (145 + 124 = 269 against 264), so this blank cannot come from a
  // horizontal gap.
  EXPECT_EQ(nsPDFData::AsWord(line->words.front())->spacesAfter, 1);
}

TEST(LayoutFloatingItem, FloatingTableIsExactAtItsHeight) {
  auto item = Item(MakeTable(Rect(72, 100, 200, 60), 2, 2));
  // With the item's rect emptied, the 60 expected below can only come from the table's own rect.
  item->rect = RectF{};
  MismatchFonts fonts;
  SpacerBudget budget(KitArena());
  LayoutFloatingItem(KitArena(), item.get(), fonts, FlowTarget::kWord, FakeMeasure, budget);
  EXPECT_EQ(DumpNode(item->object.get()), "P\n Q\n  T 2x2\n");
  auto* paragraph = nsPDFData::AsLine(nsPDFData::AsLine(item->object.get())->children.front());
  EXPECT_EQ(paragraph->lineRule, nsPDFData::kLineRuleExact);
  EXPECT_FLOAT_EQ(paragraph->lineSpacing, 60);
}
