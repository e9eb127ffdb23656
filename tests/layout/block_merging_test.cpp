#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "layout/flow/block_merging.h"
#include "layout/flow/table_placement.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

TEST(MergeBlocksAndDropCaps, TextPaintedTwiceBecomesOneBlock) {
  PageBuilder b;
  b.RawLine("Shadow text", 72, 100, {.firstItem = 0});
  b.RawLine("Shadow text", 72.4f, 100.4f, {.firstItem = 2});
  MergeBlocksAndDropCaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Shadow text\n");
}

TEST(MergeBlocksAndDropCaps, ContainedFirstLineRemovesTheSmallerBlock) {
  PageBuilder b;
  // The words do not line up (unrelated overlapping texts), so the text test decides.
  b.RawBlock(
      MakeLine({MakeWord("Annual", 72, 100, 0, {}, 40), MakeWord("report", 115, 100, 1, {}, 40)}));
  b.RawBlock(MakeLine({MakeWord("report", 90, 100, 2, {}, 40)}));
  MergeBlocksAndDropCaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Annual report\n");
}

namespace {

// A 36-pt initial at the left of a 12-pt line that it overlaps by 90 % of the line's height.
std::string DropCapPage(const std::string& initial, const std::string& text) {
  PageBuilder b;
  WordStyle big{36};
  b.RawBlock(MakeLine({MakeWord(initial, 72, 100, 0, big)}));  // 43.2 tall
  LineStyle small{.word = {12}, .firstItem = 1};
  b.RawLine(text, 110 + 20 * static_cast<float>(initial.size()), 143.2f - 0.9f * 14.4f, small);
  MergeBlocksAndDropCaps(b.page());
  return DumpPage(b.page());
}

}  // namespace

TEST(MergeBlocksAndDropCaps, DropCapFloats) {
  EXPECT_EQ(DropCapPage("W", "hen the night came"), "B\n P\n  L hen the night came\nF\n L W\n");
}

TEST(MergeBlocksAndDropCaps, LongOutsizedWordJoinsAShortNeighbourElseFloats) {
  EXPECT_EQ(DropCapPage("Welcome", "to the show"), "B\n P\n  L Welcome to the show\n");
  EXPECT_EQ(DropCapPage("Welcome", "everyone here"), "B\n P\n  L everyone here\nF\n L Welcome\n");
}

TEST(MergeBlocksAndDropCaps, SideBySideFragmentsInContentOrderJoin) {
  PageBuilder b;
  b.RawLine("Hello", 72, 100, {.firstItem = 0});
  b.RawLine("world", 72 + 25 + 3, 100, {.firstItem = 1});
  MergeBlocksAndDropCaps(b.page());
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Hello world\n");
}

TEST(MergeBlocksAndDropCaps, FragmentPaintedAfterOtherTextStaysApart) {
  PageBuilder b;
  b.RawLine("Hello", 72, 100, {.firstItem = 0});
  b.RawLine("elsewhere", 300, 400, {.firstItem = 1});
  b.RawLine("world", 72 + 25 + 3, 100, {.firstItem = 2});
  MergeBlocksAndDropCaps(b.page());
  EXPECT_EQ(b.page()->blocks.size(), 3u);
}

TEST(MergeOverlappingBlocks, TableBandJoinsTheTextBandItOverlaps) {
  for (bool tableAbove : {true, false}) {
    PageBuilder b;
    float textY = tableAbove ? 148 : 100;
    float tableY = tableAbove ? 100 : 110;  // 2 pt of vertical overlap either way
    b.RawLine("Beside the table", 300, textY);
    b.TableArea(Rect(72, tableY, 200, 50));
    PlaceTablesInFlow(b.page(), TableWordSizes::kAsRead);
    MergeOverlappingBlocks(b.page());
    ASSERT_EQ(b.page()->blocks.size(), 1u) << tableAbove;
    EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Beside the table\n P\n  T 2x2\n") << tableAbove;
  }
}

TEST(MergeOverlappingChildren, ParagraphsOverlappingHorizontallyJoinWhateverTheirHeight) {
  auto* upper = MakeContainer(nsPDFData::kTextParagraph,
                              {MakeLine({MakeWord("upper", 72, 100, 0, {}, 100)})});
  auto* lower =
      MakeContainer(nsPDFData::kTextParagraph, {MakeLine({MakeWord("lower", 171.5f, 500, 1)})});
  CTextLine* block(MakeContainer(nsPDFData::kTextBlock, {lower, upper}));
  MergeOverlappingChildren(block);
  EXPECT_EQ(DumpNode(block), "B\n P\n  L upper\n  L lower\n");
}

// A justified line stretched before a word too long for it: each word a piece 30 points from the
// next (wider than any piece gap), all gaps alike, joins into one line. A row of a table's cells,
// whose gaps differ, and a row of figures evenly apart stay pieces.
TEST(MergeBlocksAndDropCaps, AStretchedJustifiedLineJoinsWhileTableRowsStayApart) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, float>> pieces;  // text and left edge, 10 pt
    std::size_t blocks;
  } cases[] = {
      {"stretched line", {{"The", 72}, {"full", 117}, {"report", 167}, {"is", 227}}, 1},
      {"cells of a row", {{"North", 72}, {"twelve", 120}, {"south", 182}, {"eight", 233}}, 4},
      {"figures", {{"12.50", 72}, {"13.75", 127}, {"14.00", 182}, {"15.25", 237}}, 4},
  };
  for (const Case& c : cases) {
    PageBuilder b;
    for (const auto& [text, x] : c.pieces) b.RawLine(text, x, 100);
    MergeBlocksAndDropCaps(b.page());
    EXPECT_EQ(b.page()->blocks.size(), c.blocks) << c.name << "\n" << DumpPage(b.page());
  }
}

// A right-to-left line painted from its right end: the paragraph's first word first, then the
// rest of the line to its left. The two are pieces of one line; Latin pieces so placed are not
// (left-to-right text paints its pieces rightward).
TEST(MergeBlocksAndDropCaps, RightToLeftPiecesPaintedFromTheRightJoin) {
  for (const bool hebrew : {true, false}) {
    SCOPED_TRACE(hebrew);
    PageBuilder b;
    const std::string first = hebrew ? Shown("פסקה") : "Para";
    const std::string rest = hebrew ? Shown("אבן סימני נהר") : "stone signs rivers";
    b.RawBlock(MakeLine({MakeWord(first, 250, 100, 0, {}, 30)}));
    b.RawBlock(MakeLine({MakeWord(rest, 140, 100, 1, {}, 105)}));
    MergeBlocksAndDropCaps(b.page());
    EXPECT_EQ(b.page()->blocks.size(), hebrew ? 1u : 2u) << DumpPage(b.page());
  }
}
