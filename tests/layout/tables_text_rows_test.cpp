#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/text.h"
#include "layout/kit/layout_kit.h"
#include "layout/tables/rule_frames.h"
#include "layout/tables/table_text_rows.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// Word size 10: a line is 12 points high.
CTextLine* Line(const std::string& text, float x, float y, int itemNo) {
  return MakeLine({MakeWord(text, x, y, itemNo)});
}

// A block of one paragraph holding the lines.
void AddBlock(nsPDFData::CTextPage* page, std::initializer_list<CTextBase*> lines) {
  page->blocks.push_back(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, lines)}));
}

struct Rows {
  nsPDFData::NodeArena arena;
  BlockList list{arena};
};

// "row: paragraph texts separated by |, lines by /" per row, rows by newlines.
std::string Dump(const BlockList& rows) {
  std::string out;
  for (const CTextBase* r : rows) {
    const CTextLine* row = nsPDFData::AsLine(r);
    std::string text;
    for (const CTextBase* p : row->children) {
      if (!text.empty()) text += "|";
      std::string lines;
      for (const CTextBase* l : nsPDFData::AsLine(p)->children) {
        if (!lines.empty()) lines += "/";
        for (const CTextBase* w : nsPDFData::AsLine(l)->words)
          lines += WideToUtf8(nsPDFData::AsWord(w)->text);
      }
      text += lines;
    }
    out += text + "\n";
  }
  return out;
}

}  // namespace

class TextRowsTest : public ::testing::Test {
 protected:
  // The area's blocks, copied as the grid builders take them.
  BlockList& Collect() {
    CollectBlocksInRect(rows_.list, builder_.page(), Rect(0, 0, 612, 792));
    return rows_.list;
  }
  PageBuilder builder_;
  Rows rows_;
};

TEST_F(TextRowsTest, BlocksOverlappingInHeightBecomeOneRow) {
  AddBlock(builder_.page(), {Line("B", 200, 101, 2)});
  AddBlock(builder_.page(), {Line("A", 50, 100, 1)});
  AddBlock(builder_.page(), {Line("C", 50, 113, 3)});  // touches the row above (12 high): apart
  BlockList& rows = Collect();
  MergeBlocksIntoRows(rows);
  MergeRowParagraphs(rows);
  EXPECT_EQ(Dump(rows), "A|B\nC\n");
}

TEST_F(TextRowsTest, ParagraphsOverlappingInWidthBecomeOneCellText) {
  AddBlock(builder_.page(), {Line("Right", 60, 110, 2)});
  AddBlock(builder_.page(), {Line("Left", 50, 100, 1)});
  AddBlock(builder_.page(), {Line("Far", 300, 100, 3)});
  BlockList& rows = Collect();
  MergeBlocksIntoRows(rows);
  ASSERT_EQ(rows.size(), 1u);
  MergeRowParagraphs(rows);
  EXPECT_EQ(Dump(rows), "Left/Right|Far\n");
}

TEST_F(TextRowsTest, RowsAreCutAtBandsEveryCellTextShares) {
  // Two cell texts of two lines each, 6 points apart at the same height. In the left one the
  // second line follows the first in the content stream.
  AddBlock(builder_.page(), {Line("a1", 50, 100, 1), Line("a2", 50, 118, 2)});
  AddBlock(builder_.page(), {Line("b1", 200, 100, 5), Line("b2", 200, 118, 9)});
  {
    BlockList& rows = Collect();
    MergeBlocksIntoRows(rows);
    MergeRowParagraphs(rows);
    Rows copy;
    CollectBlocksInRect(copy.list, builder_.page(), Rect(0, 0, 612, 792));
    MergeBlocksIntoRows(copy.list);
    MergeRowParagraphs(copy.list);
    SplitRowsAtLineGaps(copy.list, FakeMeasure);
    EXPECT_EQ(Dump(copy.list), "a1|b1\na2|b2\n");
    SplitRowsAtCommonGaps(rows, FakeMeasure);
    EXPECT_EQ(Dump(rows), "a1/a2|b1/b2\n");
  }
}

TEST_F(TextRowsTest, ASingleLineSpanningTheBandKeepsTheRowWhole) {
  AddBlock(builder_.page(), {Line("a1", 50, 100, 1), Line("a2", 50, 118, 4)});
  auto* tall = MakeLine({MakeWord("tall", 200, 100, 7, {}, 30, 30)});
  AddBlock(builder_.page(), {tall});
  BlockList& rows = Collect();
  MergeBlocksIntoRows(rows);
  MergeRowParagraphs(rows);
  SplitRowsAtLineGaps(rows, FakeMeasure);
  EXPECT_EQ(Dump(rows), "a1/a2|tall\n");
}

TEST(TextRows, OverlapByHeightKeepsEveryPairsCommonBand) {
  std::vector<RectF> a = {Rect(0, 0, 0, 10), Rect(0, 20, 0, 10)};
  const std::vector<RectF> b = {Rect(0, 5, 0, 20), Rect(0, 28, 0, 1)};
  OverlapByHeight(a, b);
  ASSERT_EQ(a.size(), 3u);
  EXPECT_FLOAT_EQ(a[0].y, 5);
  EXPECT_FLOAT_EQ(a[0].height, 5);
  EXPECT_FLOAT_EQ(a[1].y, 20);
  EXPECT_FLOAT_EQ(a[1].height, 5);
  EXPECT_FLOAT_EQ(a[2].y, 28);
}

TEST_F(TextRowsTest, EntriesStackedInRuledCellsAreCutApartButWrappedTextIsNot) {
  // Two ruled cells (walls at 150 and 300) of two lines each, written cell by cell. A line whose
  // next word would have fit before its wall holds an entry of its own; two such cells make the
  // cut. Without walls, lines written one after the other always stay together.
  const std::vector<RectF> walls = {Rect(40, 90, 1, 40), Rect(150, 90, 1, 40),
                                    Rect(300, 90, 1, 40)};
  struct Case {
    const char* name;
    float leftWidth;  // of the left cell's first line
    bool ruled;
    const char* rows;
  };
  const Case cases[] = {
      {"short entries in two cells", 20, true, "a1|b1\na2|b2\n"},
      {"the left cell wraps: one stacked cell", 95, true, "a1/a2|b1/b2\n"},
      {"no walls", 20, false, "a1/a2|b1/b2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageBuilder builder;
    auto line = [](const char* text, float x, float y, int item, float width) {
      return MakeLine({MakeWord(text, x, y, item, {}, width)});
    };
    AddBlock(builder.page(), {line("a1", 50, 100, 1, c.leftWidth), line("a2", 50, 114, 2, 20)});
    AddBlock(builder.page(), {line("b1", 200, 100, 3, 20), line("b2", 200, 114, 4, 20)});
    Rows rows;
    CollectBlocksInRect(rows.list, builder.page(), Rect(0, 0, 612, 792));
    MergeBlocksIntoRows(rows.list);
    MergeRowParagraphs(rows.list);
    SplitRowsAtCommonGaps(rows.list, FakeMeasure, c.ruled ? &walls : nullptr);
    EXPECT_EQ(Dump(rows.list), c.rows);
  }
}
