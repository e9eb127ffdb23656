// Tables read from the alignment of their text: the text rows of an area, the data-structure and
// individual-data grid builders, and the builder choice of the table passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/kit/layout_kit.h"
#include "layout/kit/table_kit.h"
#include "layout/tables/data_structure_grid.h"
#include "layout/tables/individual_data_grid.h"
#include "layout/tables/rule_frames.h"
#include "layout/tables/rule_shapes.h"
#include "layout/tables/table_passes.h"
#include "layout/tables/table_text_rows.h"
#include "support/table_spans.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

// Block views of the page's text, with an arena of their own.
struct Copies {
  nsPDFData::NodeArena arena;
  BlockList list{arena};
  Copies(const nsPDFData::CTextPage* page, const RectF& rect) {
    CollectBlocksInRect(list, page, rect);
  }
};

// "row: cell texts | ..." per row, a cell text as its lines' words joined by "/".
std::string Rows(const BlockList& rows) {
  std::string out;
  for (const nsPDFData::CTextBase* row : rows) {
    std::string cells;
    for (const nsPDFData::CTextBase* p : nsPDFData::AsLine(row)->children) {
      std::string text;
      for (const nsPDFData::CTextBase* l : nsPDFData::AsLine(p)->children) {
        if (!text.empty()) text += "/";
        text += DumpNode(l).substr(2, DumpNode(l).size() - 3);
      }
      cells += (cells.empty() ? "" : " | ") + text;
    }
    out += cells + "\n";
  }
  return out;
}

// A block of one paragraph holding two lines, the second `gap` below the first; the second
// line's words follow the first's in the content stream unless `apart`.
void TwoLineCell(PageBuilder& b, const std::string& first, const std::string& second, float x,
                 float y, float gap, bool apart) {
  CTextLine* l1 = MakeLine(b.Words(first, x, y));
  LineStyle style;
  if (apart) style.firstItem = b.nextItem() + 50;
  CTextLine* l2 = MakeLine(b.Words(second, x, y + 12 + gap, style));
  b.page()->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {l1, l2})}));
}

// An area with only its four borders.
std::unique_ptr<CPageArea> BorderedArea(const RectF& r) {
  auto a = std::make_unique<CPageArea>();
  a->rect = r;
  a->topRule = AppendNewRule(a->hRules, r.x, r.y, r.width, 1);
  a->leftRule = AppendNewRule(a->vRules, r.x, r.y, 1, r.height);
  a->bottomRule = AppendNewRule(a->hRules, r.x, r.y + r.height, r.width, 1);
  a->rightRule = AppendNewRule(a->vRules, r.x + r.width, r.y, 1, r.height);
  return a;
}

constexpr RectF kArea{100, 90, 300, 120};

}  // namespace

TEST(TableTextRows, BlocksAtOneHeightMakeARowAndOverlappingCellTextsMerge) {
  PageBuilder b;
  b.RawLine("a", 110, 100);
  b.RawLine("b", 200, 104);  // overlaps the first vertically: the row grows to 100..116
  b.RawLine("c", 110, 116);  // touches the grown row: overlap 0 (height 12)
  b.RawLine("d", 113, 129);  // touches "c" too
  b.RawLine("e", 111, 150);
  b.RawLine("f", 112, 151);  // overlaps "e" both ways: one cell text
  Copies copies(b.page(), {0, 0, 612, 792});
  MergeBlocksIntoRows(copies.list);
  MergeRowParagraphs(copies.list);
  EXPECT_EQ(Rows(copies.list), "a | b\nc\nd\ne/f\n");
}

TEST(TableTextRows, LinesFollowingInContentOrderAreCutOnlyByTheIndividualMethod) {
  struct Case {
    bool apart;
    bool individual;
    const char* rows;
  } cases[] = {
      {false, false, "a1/a2 | b1/b2\n"},
      {false, true, "a1 | b1\na2 | b2\n"},
      {true, false, "a1 | b1\na2 | b2\n"},
      {true, true, "a1 | b1\na2 | b2\n"},
  };
  for (const Case& k : cases) {
    PageBuilder b;
    TwoLineCell(b, "a1", "a2", 110, 100, 6, k.apart);
    TwoLineCell(b, "b1", "b2", 200, 100, 6, k.apart);
    Copies copies(b.page(), {0, 0, 612, 792});
    MergeBlocksIntoRows(copies.list);
    MergeRowParagraphs(copies.list);
    if (k.individual) {
      SplitRowsAtLineGaps(copies.list, FakeMeasure);
    } else {
      SplitRowsAtCommonGaps(copies.list, FakeMeasure);
    }
    EXPECT_EQ(Rows(copies.list), k.rows) << k.apart << k.individual;
  }
}

TEST(TableTextRows, ACellTextSpanningTheGapKeepsTheRowWhole) {
  PageBuilder b;
  TwoLineCell(b, "a1", "a2", 110, 100, 6, true);
  CTextLine* tall = MakeLine({MakeWord("B", 200, 100, 90, {}, 10, 30)});
  b.RawBlock(tall);
  Copies copies(b.page(), {0, 0, 612, 792});
  MergeBlocksIntoRows(copies.list);
  MergeRowParagraphs(copies.list);
  SplitRowsAtLineGaps(copies.list, FakeMeasure);
  EXPECT_EQ(Rows(copies.list), "a1/a2 | B\n");
}

// Three rows of two value columns (x 110 and 250) inside kArea, drawn rules as given.
struct GridCase {
  const char* name;
  bool individual;
  std::vector<RectF> hRules;  // inner horizontal rules of the area
  std::vector<RectF> vRules;  // inner vertical rules
  const char* rows;           // expected row boundaries
  const char* cols;           // expected column boundaries
};

std::string Bounds(const std::vector<float>& v) {
  std::string out;
  for (float f : v) out += std::to_string(static_cast<int>(f + 0.5f)) + " ";
  return out;
}

TEST(TextGridBuilders, RowsAndColumnsFromTheText) {
  // Rows at y 100, 130, 160 (12 high); cell texts "v" 5 wide at x 110 and 250.
  const GridCase cases[] = {
      {"free channel: one column midway", false, {}, {}, "90 121 151 210 ", "100 183 400 "},
      {"free channel, individual data", true, {}, {}, "90 121 151 210 ", "100 183 400 "},
      {"inner drawn rule in the channel",
       false,
       {},
       {{200, 90, 1, 120}},
       "90 121 151 210 ",
       "100 200 400 "},
      {"inner drawn rule, individual data",
       true,
       {},
       {{200, 90, 1, 120}},
       "90 121 151 210 ",
       "100 200 400 "},
      {"drawn row rule between rows",
       false,
       {{100, 125, 300, 1}},
       {},
       "90 125 151 210 ",
       "100 183 400 "},
      {"drawn row rule, individual data",
       true,
       {{100, 125, 300, 1}},
       {},
       "90 125 151 210 ",
       "100 183 400 "},
      {"part-width row rule is stretched",
       false,
       {{100, 125, 100, 1}},
       {{200, 90, 1, 120}},
       "90 125 151 210 ",
       "100 200 400 "},
      {"part-width row rule, individual data",
       true,
       {{100, 125, 100, 1}},
       {{200, 90, 1, 120}},
       "90 125 151 210 ",
       "100 200 400 "},
  };
  for (const GridCase& k : cases) {
    PageBuilder b;
    for (float y : {100.0f, 130.0f, 160.0f}) {
      b.RawLine("v", 110, y);
      b.RawLine("w", 250, y);
    }
    std::unique_ptr<CPageArea> area = BorderedArea(kArea);
    for (const RectF& r : k.hRules) AppendNewRule(area->hRules, r.x, r.y, r.width, r.height);
    for (const RectF& r : k.vRules) AppendNewRule(area->vRules, r.x, r.y, r.width, r.height);
    Copies copies(b.page(), kArea);
    std::unique_ptr<nsPDFData::CLogicTable> t =
        k.individual ? BuildTableByIndividualData(copies.list, *area, *b.page())
                     : BuildTableByDataStructure(copies.list, *area, *b.page());
    ASSERT_NE(t, nullptr) << k.name;
    EXPECT_EQ(Bounds(t->rowBounds), k.rows) << k.name;
    EXPECT_EQ(Bounds(t->colBounds), k.cols) << k.name;
    EXPECT_EQ(t->cells.size(), 6u) << k.name << ": " << Spans(*t);
    // The drawn row rule now runs over the whole width.
    for (const std::unique_ptr<DrawItem>& rule : area->hRules) {
      EXPECT_FLOAT_EQ(rule->ruleRect.x, kArea.x) << k.name;
      EXPECT_FLOAT_EQ(rule->ruleRect.width, kArea.width) << k.name;
    }
  }
}

TEST(TextGridBuilders, TextContinuingIntoTheNextRowJoinsTheRows) {
  // "long" continues as "text" on the next line (content order); the rows around it do not.
  PageBuilder b;
  b.RawLine("h1", 110, 100);
  b.RawLine("h2", 250, 100);
  b.RawLine("long", 110, 130);
  b.RawLine("text", 110, 144);
  b.RawLine("x2", 250, 130);
  b.RawLine("a3", 110, 170);
  b.RawLine("b3", 250, 170);
  for (bool individual : {false, true}) {
    std::unique_ptr<CPageArea> area = BorderedArea({100, 90, 300, 100});
    Copies copies(b.page(), area->rect);
    std::unique_ptr<nsPDFData::CLogicTable> t =
        individual ? BuildTableByIndividualData(copies.list, *area, *b.page())
                   : BuildTableByDataStructure(copies.list, *area, *b.page());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rowBounds.size(), individual ? 5u : 4u) << Bounds(t->rowBounds);
    EXPECT_EQ(t->colBounds.size(), 3u) << Bounds(t->colBounds);
  }
}

TEST(TextGridBuilders, DetectTablesBuildsWithTheChosenBuilder) {
  // A box around a 3 x 2 table of text: the border builder sees one cell covering the box and
  // rejects it; the text builders find the rows and columns. Without a chosen text builder the
  // box's top and bottom rules still enclose text in columns, which the data-structure builder
  // reads as a table.
  for (int method = 0; method < 3; ++method) {
    PageBuilder b;
    Grid(b.page(), {100, 400}, {90, 210});
    for (float y : {100.0f, 140.0f, 180.0f}) {
      b.RawLine("v", 110, y);
      b.RawLine("w", 250, y);
    }
    DrawGroupList lines, shapes;
    CollectRuleShapes(b.page(), lines, shapes, PagePurpose::kConversion);
    TableGridOptions grids;
    grids.dataStructureGrid = method == 1;
    grids.individualDataGrid = method == 2;
    DetectTables(b.page(), shapes, grids);
    ASSERT_EQ(b.page()->tableAreas.size(), 1u) << method;
    const nsPDFData::CLogicTable& t = *b.page()->tableAreas[0]->table;
    EXPECT_EQ(t.rowBounds.size(), 4u) << method;
    EXPECT_EQ(t.colBounds.size(), 3u) << method;
    // The cells took the text out of the page.
    EXPECT_TRUE(b.page()->blocks.empty()) << method;
  }
}

TEST(DetectPreviewTables, FindsRuledTablesLeavesTheTextAndSplitsTheRulesOnce) {
  PageBuilder b;
  b.page()->pageNumber = 4;
  Grid(b.page(), {100, 200, 300}, {100, 120, 140});
  b.RawLine("a", 110, 104);
  b.RawLine("b", 210, 124);
  DetectPreviewTables(b.page());
  ASSERT_EQ(b.page()->tableAreas.size(), 1u);
  EXPECT_EQ(b.page()->tableAreas[0]->page, 4);
  EXPECT_EQ(b.page()->blocks.size(), 2u);
  EXPECT_EQ(b.page()->rulesSplit, 1);
  const std::size_t cached = b.page()->cachedHRules.size();
  DetectPreviewTables(b.page());
  EXPECT_EQ(b.page()->cachedHRules.size(), cached);
  EXPECT_EQ(b.page()->tableAreas.size(), 2u);
  for (const auto& group : b.page()->drawGroups) {
    for (const auto& piece : group->items) EXPECT_FALSE(piece->whollyUsed);
  }
}

TEST(TextGridBuilders, AHeadingAcrossAColumnSpansIt) {
  // The column comes from the gap beside a wrapping cell text ("long" / "text"); the heading
  // above runs across it, so the heading's row gets no piece of the column rule.
  PageBuilder b;
  b.RawLine("Heading across both columns here", 110, 100);
  // Text outside the area between them, so that the heading does not run on into the next row.
  b.RawLine("aside", 110, 500);
  TwoLineCell(b, "long", "text", 110, 130, 2, false);
  b.RawLine("x2", 250, 130);
  b.RawLine("a3", 110, 170);
  b.RawLine("b3", 250, 170);
  std::unique_ptr<CPageArea> area = BorderedArea({100, 90, 300, 100});
  Copies copies(b.page(), area->rect);
  std::unique_ptr<nsPDFData::CLogicTable> t =
      BuildTableByDataStructure(copies.list, *area, *b.page());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Bounds(t->colBounds), "100 190 400 ");
  EXPECT_EQ(Spans(*t), "1-1x1-2 2-2x1-1 2-2x2-2 3-3x1-1 3-3x2-2 ");
}

TEST(TextGridBuilders, ColumnsOfFiguresAreReadOverTheWholeTable) {
  // Headings printed from their columns' left edges, figures to the right edges: "Units" ends
  // before its narrow figures begin, and each row's price and total (right edges 320 and 364)
  // nearly touch in one cell text.
  struct Case {
    const char* name;
    std::vector<RectF> vRules;
    const char* cols;
  };
  const Case cases[] = {
      {"one column under each heading", {}, "100 168 275 321 400 "},
      {"a drawn rule between heading and figures stays",
       {{237, 90, 1, 150}},
       "100 168 237 275 321 400 "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PageBuilder b;
    // Item numbers apart, so that no cell text continues another in the content stream.
    int item = 0;
    auto word = [&](const std::string& text, float x, float y, float width) {
      item += 10;
      return MakeWord(text, x, y, item, {}, width);
    };
    for (const auto& [text, x] :
         std::vector<std::pair<std::string, float>>{{"Name", 110}, {"Units", 200}, {"Price", 290}})
      b.RawBlock(MakeLine({word(text, x, 100, 25)}));
    b.RawBlock(MakeLine({word("Total", 330, 100, 25)}));
    const char* const units[] = {"7", "12", "35"};
    for (int r = 0; r < 3; ++r) {
      const float y = 130.0f + 30.0f * static_cast<float>(r);
      b.RawBlock(MakeLine({word("n" + std::to_string(r), 110, y, 25)}));
      const float w = 5.56f * static_cast<float>(std::string(units[r]).size());
      b.RawBlock(MakeLine({word(units[r], 260 - w, y, w)}));
      b.RawBlock(MakeLine({word("73.54", 292.2f, y, 27.8f), word("30004.32", 322.3f, y, 41.7f)}));
    }
    std::unique_ptr<CPageArea> area = BorderedArea({100, 90, 300, 150});
    for (const RectF& r : k.vRules) AppendNewRule(area->vRules, r.x, r.y, r.width, r.height);
    Copies copies(b.page(), area->rect);
    std::unique_ptr<nsPDFData::CLogicTable> t =
        BuildTableByDataStructure(copies.list, *area, *b.page());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Bounds(t->colBounds), k.cols);
    // Every cell is one slot: no cell text runs across a column.
    EXPECT_EQ(t->cells.size(), (t->rowBounds.size() - 1) * (t->colBounds.size() - 1)) << Spans(*t);
  }
}
