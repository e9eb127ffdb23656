/*
 * Checks how the Word and slide drivers turn a page's raw lines and table areas into blocks and
 * floating items, comparing the page's text dump, which lists blocks before floats. A last test
 * calls TidyFlow directly on a hand-built tree.
 */
#include <gtest/gtest.h>

#include "layout/flow/flow_drivers.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;

TEST(FlowDrivers, PageWithOnlyTables) {
  PageBuilder word;
  word.TableArea(Rect(72, 100, 200, 50));
  word.TableArea(Rect(72, 300, 200, 50));
  BuildWordFlow(word.page());
  EXPECT_EQ(DumpPage(word.page()), "B\n P\n  T 2x2\nB\n P\n  T 2x2\n");

  PageBuilder slide;
  slide.TableArea(Rect(72, 100, 200, 50));
  slide.TableArea(Rect(72, 300, 200, 50));
  BuildSlideFlow(slide.page(), TableHome::kFloating);
  EXPECT_EQ(DumpPage(slide.page()), "F\n T 2x2\nF\n T 2x2\n");
  // The driver takes the areas off the page once their tables float.
  EXPECT_TRUE(slide.page()->tableAreas.empty());
}

// Both drivers run on the same page in turn, and neither may leave an empty block behind.
TEST(FlowDrivers, EmptyPageStaysEmpty) {
  PageBuilder b;
  BuildWordFlow(b.page());
  BuildSlideFlow(b.page(), TableHome::kInFlow);
  EXPECT_EQ(DumpPage(b.page()), "");
}

TEST(FlowDrivers, TablesFloatBeforeAnyMergingOnSlides) {
  PageBuilder b;
  // The line's top at 110 lies within the table's 100 to 150, yet the table must not end up beside
  // it in a block.
  b.RawLine("Beside", 300, 110);
  b.TableArea(Rect(72, 100, 200, 50));
  BuildSlideFlow(b.page(), TableHome::kFloating);
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Beside\nF\n T 2x2\n");
}

TEST(FlowDrivers, TableInALaterColumnFloatsInTheFirstItStays) {
  for (bool tableRight : {true, false}) {
    PageBuilder b;
    float textX = tableRight ? 72 : 350;
    float tableX = tableRight ? 350 : 72;
    b.RawLine("Next to the table", textX, 110);
    b.TableArea(Rect(tableX, 100, 150, 50));
    BuildWordFlow(b.page());
    std::string dump = DumpPage(b.page());
    if (tableRight) {
      EXPECT_EQ(dump, "B\n P\n  L Next to the table\nF\n T 2x2\n");
    } else {
      // On the left the table is the block's first child and the text beside it the second.
      EXPECT_EQ(dump, "B\n P\n  T 2x2\n P\n  L Next to the table\n");
    }
  }
}

TEST(TidyFlow, EmptyLinesAndContainersGo) {
  PageBuilder b;
  auto* empty = KitArena().Make<CTextLine>(nsPDFData::kTextLine);
  // The line has a size but no words, so a 10 by 10 rect does not save it from removal.
  empty->rect = Rect(72, 90, 10, 10);
  auto* onlyEmpty = MakeContainer(nsPDFData::kTextParagraph, {empty});
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {onlyEmpty}));
  auto* empty2 = KitArena().Make<CTextLine>(nsPDFData::kTextLine);
  empty2->rect = Rect(72, 190, 10, 10);
  auto* kept =
      MakeContainer(nsPDFData::kTextParagraph, {empty2, MakeLine({MakeWord("kept", 72, 200)})});
  b.page()->blocks.push_back(MakeContainer(nsPDFData::kTextBlock, {kept}));
  TidyFlow(b.page());
  // Removal works upwards: the first block goes with its only paragraph, the second loses just its
  // empty line.
  EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L kept\n");
}
