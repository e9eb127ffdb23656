/*
 * Pins down the fake text measure and the page dump of the layout kit, whose exact numbers other
 * tests can then build on.
 */
#include <gtest/gtest.h>

#include "layout/kit/layout_kit.h"

using namespace kit;

TEST(LayoutKit, FakeMeasureIsDeterministic) {
  float w = 0, h = 0;
  FakeMeasure(u"ab c", u"Arial", 10, false, false, w, h);
  // Three letters at half the font size and a blank at a quarter: 3 x 5 + 2.5.
  EXPECT_FLOAT_EQ(w, 17.5f);
  EXPECT_FLOAT_EQ(h, 12);
  FakeMeasure(u"中文", u"Arial", 10, false, false, w, h);
  EXPECT_FLOAT_EQ(w, 20);
  FakeMeasure(u"ab", u"Wide Sans", 10, false, false, w, h);
  EXPECT_FLOAT_EQ(w, 15);
}

TEST(LayoutKit, RawLinesAreBlocksOfOneParagraphOfOneLine) {
  PageBuilder b;
  b.RawLine("Hello world", 72, 100);
  b.RawLine("Next", 72, 120, {.firstItem = 10});
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Hello world\nB\n P\n  L Next\n");
  auto* line = nsPDFData::AsLine(
      nsPDFData::AsLine(nsPDFData::AsLine(b.page()->blocks.front())->children.front())
          ->children.front());
  auto* second = nsPDFData::AsWord(line->words.back());
  EXPECT_EQ(second->itemNo, 1);
  EXPECT_FLOAT_EQ(second->rect.x, 72 + 25 + 2.5f);  // "Hello" is 25 wide, then one blank
  EXPECT_EQ(second->charRects.size(), second->text.size());
  // The width is two five-letter words of 25 and a blank of 2.5; 20 characters reach just past the
  // paragraph's P.
  EXPECT_EQ(DumpPage(b.page(), {.rects = true}).substr(0, 20), "B @72,100 52.5x12\n P");
}

TEST(LayoutKit, TableAreasAndFloats) {
  PageBuilder b;
  b.TableArea(Rect(50, 50, 200, 100), 2, 3);
  ASSERT_EQ(b.page()->tableAreas.size(), 1u);
  auto* item = KitArena().Make<CFloatItem>();
  item->object = MakeLine({MakeWord("W", 10, 10)});
  b.page()->floatItems.push_back(item);
  // The table area leaves no trace in the dump, while the float prints its line under an F.
  EXPECT_EQ(DumpPage(b.page()), "F\n L W\n");
}
