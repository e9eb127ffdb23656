#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/border_grid.h"
#include "layout/tables/rule_frames.h"
#include "support/table_spans.h"

using namespace kit;

namespace {

// An area with its four border rules and the given inner rules {x, y, w, h}.
std::unique_ptr<CPageArea> Area(const RectF& r, std::initializer_list<RectF> inner) {
  auto a = std::make_unique<CPageArea>();
  a->rect = r;
  a->topRule = AppendNewRule(a->hRules, r.x, r.y, r.width, 1);
  a->bottomRule = AppendNewRule(a->hRules, r.x, r.y + r.height, r.width, 1);
  a->leftRule = AppendNewRule(a->vRules, r.x, r.y, 1, r.height);
  a->rightRule = AppendNewRule(a->vRules, r.x + r.width, r.y, 1, r.height);
  for (const RectF& i : inner)
    AppendNewRule(i.width > 2 ? a->hRules : a->vRules, i.x, i.y, i.width, i.height);
  a->hRules.sort(LessByRuleTop);
  a->vRules.sort(LessByRuleLeft);
  return a;
}

}  // namespace

TEST(CreateTableGrid, NearbyRulesChainIntoOneBoundary) {
  struct Case {
    std::initializer_list<RectF> inner;
    std::vector<float> cols;
  };
  const Case cases[] = {
      {{Rect(200, 0, 1, 100), Rect(203, 0, 1, 100), Rect(206.5f, 0, 1, 100)}, {0, 200, 300}},
      {{Rect(200, 0, 1, 100), Rect(204.5f, 0, 1, 100)}, {0, 200, 204.5f, 300}},
  };
  for (const Case& c : cases) {
    auto a = Area(Rect(0, 0, 300, 100), c.inner);
    std::unique_ptr<nsPDFData::CLogicTable> t = CreateTableGrid(*a);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->colBounds, c.cols);
    EXPECT_EQ(t->rowBounds, (std::vector<float>{0, 100}));
    EXPECT_FLOAT_EQ(t->rect.width, 300);
  }
}

TEST(CreateTableGrid, NoGridWithoutTwoBoundariesEachWay) {
  CPageArea empty;
  EXPECT_EQ(CreateTableGrid(empty), nullptr);
  auto a = Area(Rect(0, 0, 300, 100), {});
  // Erasing a border rule forgets the border.
  a->EraseRule(a->vRules, std::find_if(a->vRules.begin(), a->vRules.end(), [&](const auto& rule) {
                 return rule.get() == a->rightRule;
               }));
  EXPECT_EQ(a->rightRule, nullptr);
  EXPECT_EQ(CreateTableGrid(*a), nullptr);
  EXPECT_EQ(BuildTableByBorders(*a), nullptr);
}

TEST(CreateTableCells, HeaderWithoutInnerVerticalsSpansAllColumns) {
  auto a = Area(Rect(100, 100, 300, 80),
                {Rect(100, 120, 300, 1), Rect(100, 140, 300, 1), Rect(100, 160, 300, 1),
                 Rect(200, 120, 1, 60), Rect(300, 120, 1, 60)});
  std::unique_ptr<nsPDFData::CLogicTable> t = BuildTableByBorders(*a);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rowBounds.size(), 5u);
  EXPECT_EQ(t->colBounds.size(), 4u);
  EXPECT_EQ(Spans(*t),
            "1-1x1-3 2-2x1-1 2-2x2-2 2-2x3-3 3-3x1-1 3-3x2-2 3-3x3-3 4-4x1-1 4-4x2-2 4-4x3-3 ");
}

TEST(CreateTableCells, ARuleStoppingShortOfAColumnMergesItsRows) {
  // Rows 0-50-100-150, columns 0-100-200-300; the rule at y = 50 leaves out column 1.
  auto a = Area(Rect(0, 0, 300, 150), {Rect(100, 50, 200, 1), Rect(0, 100, 300, 1),
                                       Rect(100, 0, 1, 150), Rect(200, 0, 1, 150)});
  std::unique_ptr<nsPDFData::CLogicTable> t = BuildMarkedAreaTable(*a);
  ASSERT_TRUE(t);
  EXPECT_EQ(Spans(*t), "1-2x1-1 1-1x2-2 1-1x3-3 2-2x2-2 2-2x3-3 3-3x1-1 3-3x2-2 3-3x3-3 ");
}

TEST(CreateTableCells, AMergedColumnStopsAtACrossingRule) {
  // Column 1 spans rows 1-2; the vertical rule at x = 100 crosses row 2 only, which still stops it.
  auto a = Area(Rect(0, 0, 300, 150), {Rect(100, 50, 200, 1), Rect(0, 100, 300, 1),
                                       Rect(100, 60, 1, 90), Rect(200, 0, 1, 150)});
  std::unique_ptr<nsPDFData::CLogicTable> t = BuildMarkedAreaTable(*a);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->cells.front()->lastRow, 2);
  EXPECT_EQ(t->cells.front()->lastCol, 1);
}

TEST(CreateTableCells, ShortRulesNeverSeparate) {
  auto a = Area(Rect(0, 0, 200, 100), {Rect(100, 0, 1, 100), Rect(0, 50, 6, 1)});
  std::unique_ptr<nsPDFData::CLogicTable> t = BuildMarkedAreaTable(*a);
  ASSERT_TRUE(t);
  // The 6 pt stub gives a row boundary but separates nothing: both columns span both rows.
  EXPECT_EQ(Spans(*t), "1-2x1-1 1-2x2-2 ");
}

TEST(SnapAreaRules, HalfAttachedRules) {
  // Inner vertical at x = 200 from y = 0 to 100 (area 0,0 300x100).
  {
    auto a = Area(Rect(0, 0, 300, 100),
                  {Rect(200, 0, 1, 100), Rect(0, 50, 198, 1)});  // 2 short of x = 200
    SnapAreaRules(*a);
    EXPECT_EQ(a->hRules.size(), 3u);
    EXPECT_EQ(a->vRules.size(), 3u);
  }
  {
    auto a =
        Area(Rect(0, 0, 300, 100), {Rect(200, 0, 1, 100), Rect(0, 50, 10, 1)});  // short and open
    SnapAreaRules(*a);
    EXPECT_EQ(a->hRules.size(), 2u);
  }
  {
    // 40 long from the left border, open at x = 40: a vertical rule from the top border down to it.
    auto a = Area(Rect(0, 0, 300, 100), {Rect(200, 0, 1, 100), Rect(0, 50, 40, 1)});
    SnapAreaRules(*a);
    ASSERT_EQ(a->vRules.size(), 4u);
    const DrawItem* joint = std::next(a->vRules.begin())->get();
    EXPECT_FLOAT_EQ(joint->ruleRect.x, 40);
    EXPECT_FLOAT_EQ(joint->ruleRect.y, 0);
    EXPECT_FLOAT_EQ(joint->ruleRect.height, 50);
  }
}

TEST(SnapAreaRules, InnerRuleMeetingNothingGivesNoRow) {
  auto a = Area(Rect(0, 0, 300, 100), {Rect(100, 0, 1, 100), Rect(120, 50, 60, 1)});
  std::unique_ptr<nsPDFData::CLogicTable> t = BuildTableByBorders(*a);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->rowBounds, (std::vector<float>{0, 100}));
  EXPECT_EQ(a->hRules.size(), 2u);
}

TEST(CreateTableGrid, NoTableForAGridAboveTheSlotCap) {
  struct Case {
    int rulesEachWay;  // inner rules, 10 apart, besides the borders
    bool grid;
  };
  const Case cases[] = {{199, true}, {249, false}, {2499, false}};
  for (const Case& c : cases) {
    const float side = (c.rulesEachWay + 1) * 10.0f;
    auto a = Area(Rect(0, 0, side, side), {});
    for (int i = 1; i <= c.rulesEachWay; ++i) {
      AppendNewRule(a->hRules, 0, i * 10.0f, side, 1);
      AppendNewRule(a->vRules, i * 10.0f, 0, 1, side);
    }
    a->hRules.sort(LessByRuleTop);
    a->vRules.sort(LessByRuleLeft);
    EXPECT_EQ(CreateTableGrid(*a) != nullptr, c.grid) << c.rulesEachWay;
  }
}

TEST(BuildTableByBorders, EveryRowAndColumnIsItsRulesPitch) {
  // Rules stroked `width` wide, `pitch` apart from y = 100; the upright rules reach `reach` past
  // the outer rules' middles (to their outer edges, or only to their middles), and the top and
  // bottom rules reach past the outer upright rules' middles to their outer edges. Each row runs
  // from the top edge of the rule above it, so the table starts at the top rule's top edge and
  // every row, first and last alike, is the pitch, in whole twentieths of a point that never
  // stray more than half a twentieth from the rules. Each column runs between the middles of its
  // upright rules, the outer ones included, whatever the rules across reach past them.
  struct Case {
    float width;
    float reach;
    float pitch;
  };
  const Case cases[] = {{0.5f, 0.25f, 13.3f},
                        {0.5f, 0, 13.3f},
                        {2, 1, 13.3f},
                        {2, 0, 13.3f},
                        {0.75f, 0.375f, 14.995f}};
  constexpr float kTop = 100, kStep = 0.05f, kSlack = 1e-3f;
  constexpr int kRows = 12;
  for (const Case& c : cases) {
    PageBuilder b;
    const float bottom = kTop + kRows * c.pitch;
    for (int i = 0; i <= kRows; ++i) {
      const float outer = i == 0 || i == kRows ? c.width / 2 : 0;
      const float y = kTop + i * c.pitch;
      StrokeLine(b.page(), 100 - outer, y, 400 + outer, y, c.width);
    }
    for (float x : {100.0f, 250.0f, 400.0f}) {
      StrokeLine(b.page(), x, kTop - c.reach, x, bottom + c.reach, c.width);
    }
    RuleList h, v;
    ASSERT_TRUE(SplitPageRules(b.page()->drawGroups, h, v, 612, 792));
    std::vector<std::unique_ptr<CPageArea>> frames = BuildTableFrames(h, v, b.page()->drawGroups);
    ASSERT_EQ(frames.size(), 1u) << c.width << " " << c.reach;
    std::unique_ptr<nsPDFData::CLogicTable> t = BuildTableByBorders(*frames.front());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rowBounds.size(), static_cast<std::size_t>(kRows + 1));
    const float top = kTop - c.width / 2;
    EXPECT_NEAR(t->rowBounds.front(), top, kSlack) << c.width << " " << c.reach;
    for (std::size_t r = 1; r < t->rowBounds.size(); ++r) {
      const float height = t->rowBounds[r] - t->rowBounds[r - 1];
      EXPECT_NEAR(height, c.pitch, kStep) << "row " << r << ", width " << c.width;
      EXPECT_NEAR(height / kStep, std::round(height / kStep), kSlack) << "row " << r;
      EXPECT_NEAR(t->rowBounds[r], top + r * c.pitch, kStep / 2 + kSlack) << "row " << r;
    }
    const float columns[] = {100, 250, 400};
    ASSERT_EQ(t->colBounds.size(), std::size(columns));
    for (std::size_t k = 0; k < std::size(columns); ++k)
      EXPECT_NEAR(t->colBounds[k], columns[k], kSlack) << "column bound " << k << ", " << c.width;
  }
}
