#include <gtest/gtest.h>

#include "layout/flow/block_overlaps.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// One block holding one paragraph of the given children.
PageBuilder OneParagraph(std::initializer_list<CTextBase*> children) {
  PageBuilder b;
  auto* paragraph = MakeContainer(nsPDFData::kTextParagraph, children);
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {paragraph}));
  return b;
}

CTextLine* LineOf(const std::string& text, float x, float y, float height, int item = 0) {
  return MakeLine({MakeWord(text, x, y, item, {height / 1.2f}, -1, height)});
}

}  // namespace

TEST(ResolveBlockOverlaps, NearlyCoincidentLinesOfSimilarHeightBecomeOne) {
  PageBuilder b = OneParagraph({LineOf("first", 72, 100, 10), LineOf("second", 120, 101, 12)});
  ResolveBlockOverlaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L first second\n");
}

TEST(ResolveBlockOverlaps, OutsizedLineFloatsWhicheverIsAbove) {
  for (bool bigAbove : {true, false}) {
    float bigY = bigAbove ? 100 : 101;    // 30 tall
    float smallY = bigAbove ? 121 : 100;  // 10 tall, 9 pt of overlap
    PageBuilder b = OneParagraph({LineOf("BIG", 72, bigY, 30), LineOf("small", 72, smallY, 10)});
    ResolveBlockOverlaps(b.page());
    EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L small\nF\n L BIG\n") << bigAbove;
  }
}

TEST(ResolveBlockOverlaps, TableCrossingALineFloats) {
  PageBuilder b =
      OneParagraph({LineOf("text", 72, 100, 10), MakeTable(Rect(72, 107, 200, 50), 2, 2)});
  ResolveBlockOverlaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L text\nF\n T 2x2\n");
}

TEST(ResolveBlockOverlaps, SlightlyTouchingLinesAreRespacedByMeasuredHeights) {
  // Boxes 14 tall, 1.4 pt overlap (10 %); words measure 12 (size 10).
  CTextLine* a = MakeLine({MakeWord("a", 72, 100, 0, {10}, -1, 14)});
  CTextLine* c = MakeLine({MakeWord("c", 72, 112.6f, 1, {10}, -1, 14)});
  PageBuilder b = OneParagraph({a, c});
  ResolveBlockOverlaps(b.page());
  // The run spans 100 .. 126.6, measured 24: scale > 1 with the first box taller than measured, so
  // the run starts lower (126.6 - 26.6 ... ) and lines keep their measured heights.
  EXPECT_FLOAT_EQ(a->rect.height, 12);
  EXPECT_FLOAT_EQ(c->rect.height, 12);
  EXPECT_LE(a->rect.y + a->rect.height, c->rect.y + 0.001f);  // no overlap any more
  EXPECT_GE(a->rect.y, 100);
  EXPECT_LE(c->rect.y + c->rect.height, 126.6f + 0.001f);
}

TEST(ResolveBlockOverlaps, LinesWithGapsAreLeftAlone) {
  CTextLine* a = LineOf("a", 72, 100, 12);
  CTextLine* c = LineOf("c", 72, 130, 12);
  PageBuilder b = OneParagraph({a, c});
  ResolveBlockOverlaps(b.page());
  EXPECT_FLOAT_EQ(a->rect.y, 100);
  EXPECT_FLOAT_EQ(c->rect.y, 130);
}

TEST(ResolveBlockOverlaps, LinesOverlappingByOnePrintStepKeepTheirPlaces) {
  // Lines 12.65 pt tall at a pitch of 12.65, printed on a tenth-of-a-point grid: the middle one
  // stands a twip high, its box overlapping the first one's by 0.05 pt. Each top tells where its
  // line was set; none is moved.
  CTextLine* a = LineOf("a", 72, 515.5f, 12.65f);
  CTextLine* c = LineOf("c", 72, 528.1f, 12.65f);
  CTextLine* d = LineOf("d", 72, 540.8f, 12.65f);
  PageBuilder b = OneParagraph({a, c, d});
  ResolveBlockOverlaps(b.page());
  EXPECT_FLOAT_EQ(a->rect.y, 515.5f);
  EXPECT_FLOAT_EQ(c->rect.y, 528.1f);
  EXPECT_FLOAT_EQ(d->rect.y, 540.8f);
  EXPECT_FLOAT_EQ(a->rect.height, 12.65f);
}

TEST(RespaceLines, ZeroMeasuredTotalChangesNothing) {
  CTextLine empty(nsPDFData::kTextLine);
  empty.rect = Rect(0, 10, 5, 5);
  RespaceLines({&empty}, 0, 100, FakeMeasure);
  EXPECT_FLOAT_EQ(empty.rect.y, 10);
  EXPECT_FLOAT_EQ(empty.rect.height, 5);
}

TEST(ResolveBlockOverlaps, LineTouchingATableAboveStartsItsRunAtTheTableBottom) {
  // The table ends at 150; the line touches it (0.5 pt) and is then respaced from 150 down.
  CTextLine* line = MakeLine({MakeWord("under", 72, 149.5f, 0, {10}, -1, 14)});
  CTextLine* next = MakeLine({MakeWord("gap", 72, 200, 1, {10}, -1, 12)});
  PageBuilder b = OneParagraph({MakeTable(Rect(72, 100, 200, 50), 1, 1), line, next});
  ResolveBlockOverlaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  T 1x1\n  L under\n  L gap\n");
  EXPECT_GE(line->rect.y, 150 - 0.001f);
  EXPECT_FLOAT_EQ(line->rect.height, 12);
}

TEST(ResolveBlockOverlaps, SingleLineOverATouchingTableIsNotRespaced) {
  CTextLine* line = MakeLine({MakeWord("above", 72, 86.5f, 0, {10}, -1, 14)});
  PageBuilder b = OneParagraph({line, MakeTable(Rect(72, 100, 200, 50), 1, 1)});
  ResolveBlockOverlaps(b.page());
  EXPECT_FLOAT_EQ(line->rect.y, 86.5f);
  EXPECT_FLOAT_EQ(line->rect.height, 14);
}
