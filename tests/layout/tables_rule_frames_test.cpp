/*
 * Exercises the steps from drawn strokes to table frames: strokes are split into horizontal and
 * vertical rules, frames are built from those rules, and later steps attach rules to an area, copy
 * them into it or record which stretches are used. Tests that need a page draw on it first and
 * construct Split or Frames afterwards, because both helpers read the page once, in their
 * constructors. Many cases sit just on either side of a limit, so small changes to their
 * coordinates can change what they prove.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/rule_frames.h"

using namespace kit;

namespace {

// The return value is kept apart from the lists because a split can succeed and still find no
// rules.
struct Split {
  RuleList h, v;
  bool ok = false;
  explicit Split(nsPDFData::CTextPage* page) {
    ok = SplitPageRules(page->drawGroups, h, v, page->rect.width, page->rect.height);
  }
};

// Only the frames are kept. The rule lists they were built from end with the constructor, so tests
// look at each frame's own hRules and vRules.
struct Frames {
  std::vector<std::unique_ptr<CPageArea>> list;
  explicit Frames(nsPDFData::CTextPage* page) {
    Split s(page);
    list = BuildTableFrames(s.h, s.v, page->drawGroups);
  }
};

float Rad(double degrees) { return static_cast<float>(degrees * 3.14159265359 / 180.0); }

}  // namespace

TEST(SplitPageRules, NoGroupsGivesFalse) {
  PageBuilder b;
  Split s(b.page());
  // False means there was nothing to split. A page with groups but no usable rule gives true, as
  // the next test shows.
  EXPECT_FALSE(s.ok);
}

TEST(SplitPageRules, FilledShapesCurvesAndNearWhiteGiveNoRules) {
  PageBuilder b;
  FillRect(b.page(), Rect(10, 10, 100, 50), {0, 0, 0});
  CurveGroup(b.page(), 200, 200, 30);
  // All three channels lie above 250, which is what drops this stroke.
  StrokeLine(b.page(), 10, 300, 200, 300, 1, {251, 251, 251});
  Split s(b.page());
  EXPECT_TRUE(s.ok);
  EXPECT_TRUE(s.h.empty());
  EXPECT_TRUE(s.v.empty());
  StrokeLine(b.page(), 10, 320, 200, 320, 1, {251, 250, 251});  // one channel at 250 keeps it
  // A new Split is needed since s read the page before the last stroke. The single rule is that
  // stroke; the three earlier drawings still give none.
  Split t(b.page());
  EXPECT_EQ(t.h.size(), 1u);
}

TEST(SplitPageRules, SlopeLimit) {
  for (double degrees : {5.9, 6.02}) {
    PageBuilder b;
    // The stroke climbs 2 over a run of dx, about 19.4 for 5.9 degrees and 19.0 for 6.02. Both are
    // well past the length at which short pieces vanish, so the slope alone decides.
    const float dx = 2 / std::tan(Rad(degrees));
    StrokeLine(b.page(), 100, 100, 100 + dx, 102, 0.5f);
    Split s(b.page());
    EXPECT_EQ(s.h.size(), degrees < 6 ? 1u : 0u) << degrees;
  }
}

TEST(SplitPageRules, CollinearPiecesJoinAcrossSmallGaps) {
  struct Case {
    float gap;
    std::size_t rules;
  } cases[] = {{3.9f, 1}, {4.1f, 2}};
  for (const Case& c : cases) {
    PageBuilder b;
    StrokeLine(b.page(), 100, 100, 140, 100, 1);  // rule rectangle 100..141
    // The gap counts from the edge of the first rectangle at 141, not from the stroke's end at
    // 140: a second piece starting at 144.9 joins, one at 145.1 stays a rule of its own.
    StrokeLine(b.page(), 141 + c.gap, 100, 200, 100, 1);
    Split s(b.page());
    ASSERT_EQ(s.h.size(), c.rules) << c.gap;
    if (c.rules == 1) {
      // The second rectangle ends at 201, one past its stroke, so the joined rule runs from 100 to
      // 201.
      EXPECT_FLOAT_EQ(s.h.front()->ruleRect.width, 101);
      EXPECT_EQ(s.h.front()->absorbed.size(), 1u);
    }
  }
}

TEST(SplitPageRules, ShortPiecesDisappear) {
  for (float length : {6.0f, 6.1f}) {
    PageBuilder b;
    // The limit is exclusive: exactly 6 long gives no rule. Width 0 is passed because a stroke of
    // width 1 gets a rectangle 1 longer than itself, which would blur the limit.
    StrokeLine(b.page(), 100, 100, 100 + length, 100, 0);
    Split s(b.page());
    EXPECT_EQ(s.h.size(), length > 6 ? 1u : 0u) << length;
  }
}

TEST(SplitPageRules, LongRulesNeedAttachment) {
  PageBuilder b;                             // 612 x 792
  StrokeLine(b.page(), 50, 100, 570, 100);   // 85 % of the width
  StrokeLine(b.page(), 570, 100, 570, 200);  // at its right end only: it stays
  StrokeLine(b.page(), 20, 50, 20, 724);     // 85 % of the height
  StrokeLine(b.page(), 20, 50, 100, 50);     // at its top only: it goes
  Split s(b.page());
  // The long rule at y 100 and the short one at y 50. The short one remains although the long
  // vertical it touched is gone.
  EXPECT_EQ(s.h.size(), 2u);
  ASSERT_EQ(s.v.size(), 1u);
  EXPECT_FLOAT_EQ(s.v.front()->ruleRect.x, 570);
}

TEST(SplitPageRules, RulesRememberTheirGroup) {
  PageBuilder b;
  DrawGroup* g = StrokeLine(b.page(), 100, 100, 200, 100);
  Split s(b.page());
  ASSERT_EQ(s.h.size(), 1u);
  EXPECT_EQ(s.h.front()->mark, g->displayItemNo);
  EXPECT_EQ(s.h.front()->isHorizontal, 1);
}

TEST(BuildTableFrames, AGridMakesOneFrameWithBorders) {
  PageBuilder b;
  Grid(b.page(), {100, 200, 300, 400}, {100, 120, 140, 160, 180});
  Frames f(b.page());
  ASSERT_EQ(f.list.size(), 1u);
  const CPageArea& a = *f.list[0];
  EXPECT_EQ(a.kind, kAreaTable);
  // Page stays -1 and table null at this stage, so code that takes frames straight from
  // BuildTableFrames must not rely on either.
  EXPECT_EQ(a.page, -1);
  EXPECT_NEAR(a.rect.x, 100, 1);
  EXPECT_NEAR(a.rect.width, 301, 1);
  EXPECT_EQ(a.hRules.size(), 5u);
  EXPECT_EQ(a.vRules.size(), 4u);
  // The list owns the rule and topRule only points at it, so erasing the first element would leave
  // topRule dangling. The same holds for leftRule.
  EXPECT_EQ(a.hRules.front().get(), a.topRule);
  EXPECT_EQ(a.vRules.front().get(), a.leftRule);
  EXPECT_EQ(a.table, nullptr);
}

TEST(BuildTableFrames, ClustersThatMakeNoFrame) {
  {
    PageBuilder b;  // one horizontal and one vertical rule
    StrokeLine(b.page(), 100, 100, 200, 100);
    StrokeLine(b.page(), 100, 100, 100, 200);
    EXPECT_TRUE(Frames(b.page()).list.empty());
  }
  {
    PageBuilder b;  // 19.9 wide (rule rectangles included)
    Grid(b.page(), {100, 108.9f, 118.9f}, {100, 150, 200});
    EXPECT_TRUE(Frames(b.page()).list.empty());
  }
  {
    PageBuilder b;  // 100 high with 15 horizontal rules
    std::vector<float> ys;
    // Fourteen steps of about 7.07 put the last rule at 199, and its rectangle ends at 200.
    for (int i = 0; i < 15; ++i) ys.push_back(100 + i * (99.0f / 14));
    Grid(b.page(), {100, 200, 300}, ys);
    EXPECT_TRUE(Frames(b.page()).list.empty());
  }
  {
    PageBuilder b;  // a curve inside
    Grid(b.page(), {100, 200, 300}, {100, 150, 200});
    CurveGroup(b.page(), 150, 160, 20);
    // Curves give no rules, so this one can affect the result only through the draw groups handed
    // to BuildTableFrames beside the rule lists.
    EXPECT_TRUE(Frames(b.page()).list.empty());
  }
}

TEST(BuildTableFrames, SmallClosedBoxesLeaveTheFrame) {
  struct Line {
    float x0, y0, x1, y1;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;  // drawn inside the first cell of a 2 x 2 grid
    // The bare grid has 3 rules each way. Counts of 3 and 3 therefore mean the whole box was
    // removed, while 5 and 4 mean that the two short rules and the upright one all stayed.
    std::size_t hRules, vRules;
  } cases[] = {
      {"a closed 10 x 10 box",
       {{120, 120, 130, 120}, {120, 130, 130, 130}, {120, 120, 120, 130}, {130, 120, 130, 130}},
       3,
       3},
      // Rules 7 long, and one upright rule within snapping distance of both their ends: a
      // single side, so no box.
      {"one upright rule at both ends of short rules",
       {{120, 120, 126, 120}, {120, 130, 126, 130}, {123, 120, 123, 130}},
       5,
       4},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    Grid(b.page(), {100, 200, 300}, {100, 150, 200});
    for (const Line& l : c.lines) StrokeLine(b.page(), l.x0, l.y0, l.x1, l.y1);
    Frames f(b.page());
    ASSERT_EQ(f.list.size(), 1u) << c.name;
    EXPECT_EQ(f.list[0]->hRules.size(), c.hRules) << c.name;
    EXPECT_EQ(f.list[0]->vRules.size(), c.vRules) << c.name;
  }
}

TEST(BuildTableFrames, FramesComeBandByBandFromTheTop) {
  PageBuilder b;
  // Two grids share the band from 100 to 200 and are drawn right before left, with the lower grid
  // between them, so drawing order cannot produce the expected result.
  Grid(b.page(), {300, 400, 500}, {100, 150, 200});
  Grid(b.page(), {100, 200, 300}, {400, 450, 500});
  Grid(b.page(), {50, 150, 250}, {100, 150, 200});
  Frames f(b.page());
  ASSERT_EQ(f.list.size(), 3u);
  EXPECT_NEAR(f.list[0]->rect.x, 50, 1);
  EXPECT_NEAR(f.list[1]->rect.x, 300, 1);
  EXPECT_NEAR(f.list[2]->rect.y, 400, 1);
}

// A box drawn around a grid that none of its rules meets (a page's border 9 pt around a table)
// encloses the table: the frame is the grid's. A box whose rules meet the grid's borders it; a
// box around rules that make no frame of their own stays the frame.
TEST(BuildTableFrames, ABoxAroundAGridItNeverMeetsEnclosesItsTable) {
  const auto box = [](nsPDFData::CTextPage* page, float x0, float y0, float x1, float y1) {
    StrokeLine(page, x0, y0, x1, y0);
    StrokeLine(page, x0, y1, x1, y1);
    StrokeLine(page, x0, y0, x0, y1);
    StrokeLine(page, x1, y0, x1, y1);
  };
  {
    PageBuilder b;
    box(b.page(), 50, 50, 550, 750);
    Grid(b.page(), {100, 200, 300}, {300, 350, 400});
    Frames f(b.page());
    ASSERT_EQ(f.list.size(), 1u);
    EXPECT_NEAR(f.list[0]->rect.x, 100, 1);
    EXPECT_NEAR(f.list[0]->rect.y, 300, 1);
    EXPECT_NEAR(f.list[0]->rect.height, 101, 1);
  }
  {
    PageBuilder b;  // the grid's rules run on to the box
    box(b.page(), 50, 50, 550, 750);
    Grid(b.page(), {50, 300, 550}, {300, 350, 400});
    Frames f(b.page());
    ASSERT_EQ(f.list.size(), 1u);
    // The top is the box's 50, not the grid's 300: rules that meet end up in one frame.
    EXPECT_NEAR(f.list[0]->rect.y, 50, 1);
  }
  {
    PageBuilder b;  // rules inside that make no frame: the box is the frame
    box(b.page(), 50, 50, 550, 750);
    StrokeLine(b.page(), 100, 300, 500, 300);
    StrokeLine(b.page(), 100, 400, 500, 400);
    Frames f(b.page());
    ASSERT_EQ(f.list.size(), 1u);
    EXPECT_NEAR(f.list[0]->rect.y, 50, 1);
  }
}

TEST(AttachPageRules, OnlyRulesWithin4) {
  PageBuilder b;
  Grid(b.page(), {100, 200, 300}, {100, 150, 200});
  StrokeLine(b.page(), 306, 100, 306, 200);  // beside the table, 5 pt right of its edge
  Split s(b.page());
  CPageArea area;
  area.rect = Rect(100, 100, 201, 101);
  AttachPageRules(area, s.h, s.v);
  EXPECT_EQ(area.attachedHRules.size(), 3u);
  EXPECT_EQ(area.attachedVRules.size(), 3u);
  // The attached entries are the page's own rules, not copies, so marks set here show up in s.v.
  // The rule at 306 was never attached and stays unmarked.
  for (DrawItem* r : area.attachedHRules) MarkRuleUse(*r, area);
  for (DrawItem* r : area.attachedVRules) MarkRuleUse(*r, area);
  for (DrawItem* r : s.v) EXPECT_EQ(r->whollyUsed, r->ruleRect.x < 305 ? 1 : 0);
}

TEST(MarkRuleUse, StretchesOfLongerRules) {
  CPageArea area;
  area.rect = Rect(100, 100, 100, 50);
  struct Case {
    float x, w;
    bool wholly;
    // The area spans 100 to 200. A rule from 98 to 202 overshoots by 2 at each end and still
    // counts as wholly used, with no interval stored. Longer rules store just the part inside: 150
    // to 250 leaves 150 to 200. The last rule misses the area and also stores nothing, so an empty
    // list has to be read together with whollyUsed.
    std::vector<std::pair<float, float>> intervals;
  } cases[] = {
      {98, 104, true, {}},
      {150, 100, false, {{150, 200}}},
      {50, 100, false, {{100, 150}}},
      {50, 200, false, {{100, 200}}},
      {250, 50, false, {}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<DrawItem> r = NewRuleItem(c.x, 100, c.w, 1);
    MarkRuleUse(*r, area);
    EXPECT_EQ(r->whollyUsed, c.wholly ? 1 : 0) << c.x;
    std::vector<std::pair<float, float>> got;
    for (const FloatInterval& i : r->usedIntervals) got.push_back({i.from, i.to});
    EXPECT_EQ(got, c.intervals) << c.x;
  }
}

TEST(AddUsedInterval, MergesIntervalsLessThan4Apart) {
  DrawItem r;
  AddUsedInterval(r, 10, 20);
  AddUsedInterval(r, 23, 30);  // 3 apart: one interval
  ASSERT_EQ(r.usedIntervals.size(), 1u);
  EXPECT_FLOAT_EQ(r.usedIntervals.front().to, 30);
  AddUsedInterval(r, 50, 60);
  // Ends 6 before the interval starting at 10, so it stays separate. It goes to the front although
  // added last, since intervals are kept in order of position.
  AddUsedInterval(r, 0, 4);
  EXPECT_EQ(r.usedIntervals.size(), 3u);
  EXPECT_FLOAT_EQ(r.usedIntervals.front().from, 0);
  // It starts 1 after the interval ending at 4, covers 10 to 30 and touches 50, so one call has to
  // fold three entries into 0 to 60.
  AddUsedInterval(r, 5, 50);  // reaches across all three
  ASSERT_EQ(r.usedIntervals.size(), 1u);
  EXPECT_FLOAT_EQ(r.usedIntervals.front().from, 0);
  EXPECT_FLOAT_EQ(r.usedIntervals.front().to, 60);
}

TEST(AreaRulesFromPage, BordersInsideCopiesAndRulesReachingIn) {
  PageBuilder b;
  StrokeLine(b.page(), 120, 150, 180, 150);  // inside
  StrokeLine(b.page(), 50, 170, 150, 170);   // reaches in from the left
  StrokeLine(b.page(), 150, 120, 150, 250);  // reaches out below
  StrokeLine(b.page(), 100, 101, 200, 101);  // at the top edge: not copied
  Split s(b.page());
  CPageArea area;
  area.rect = Rect(100, 100, 100, 100);
  // The area has only its rect so far; the border rules checked below are made by this call.
  AreaRulesFromPage(area, s.h, s.v);
  ASSERT_EQ(area.hRules.size(), 4u);
  EXPECT_EQ(area.hRules.front().get(), area.topRule);
  EXPECT_EQ(area.hRules.back().get(), area.bottomRule);
  auto second = std::next(area.hRules.begin());
  EXPECT_FLOAT_EQ((*second)->ruleRect.x, 120);
  auto third = std::next(second);
  EXPECT_FLOAT_EQ((*third)->ruleRect.x, 100);
  // The stroke's rectangle runs from 50 to 151 and is cut at the area's left edge, which leaves
  // 100 to 151.
  EXPECT_FLOAT_EQ((*third)->ruleRect.width, 51);
  ASSERT_EQ(area.vRules.size(), 3u);
  auto v = std::next(area.vRules.begin());
  EXPECT_FLOAT_EQ((*v)->ruleRect.y, 120);
  // Cut at the area's bottom edge: 120 to 200.
  EXPECT_FLOAT_EQ((*v)->ruleRect.height, 80);
  EXPECT_EQ(area.vRules.back().get(), area.rightRule);
}

TEST(CollectBlocksInRect, CopiesBlocksMostlyInside) {
  PageBuilder b;
  b.RawLine("inside", 110, 110);
  b.RawLine("outside", 300, 300);
  b.RawLine("half", 190, 110);  // 20 wide, 10 of it inside: not more than half
  BlockList copies(b.page()->arena);
  CollectBlocksInRect(copies, b.page(), Rect(100, 100, 100, 100));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(DumpNode(copies.front()), "B\n P\n  L inside\n");
  copies.clear();
  // Dropping the copies takes no text off the page.
  EXPECT_EQ(b.page()->blocks.size(), 3u);
}
