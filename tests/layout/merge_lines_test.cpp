/*
 * Covers the joining of two text lines that may repeat each other's words, as when a PDF paints a
 * title twice. MergeLineWords brings the words of q into p, dropping copies and trimming a letter
 * repeated at a seam; when it returns false, both lines are as they were. FirstLinesContain takes
 * blocks and tells whether the first line of one holds that of the other, and which way round.
 */
#include <gtest/gtest.h>

#include "layout/flow/merge_lines.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

std::string Texts(const CTextLine* line) { return DumpNode(line); }

}  // namespace

TEST(MergeLineWords, DuplicatePaintedTwiceIsKeptOnce) {
  CTextLine* p(MakeLine({MakeWord("Title", 100, 50, 1)}));
  CTextLine* q(MakeLine({MakeWord("Title", 100.3f, 50, 2)}));
  ASSERT_TRUE(MergeLineWords(p, q, nsPDFData::CellMark::kNone));
  EXPECT_EQ(Texts(p), "L Title\n");
  EXPECT_TRUE(q->words.empty());
}

TEST(MergeLineWords, CopyFollowedByAnotherWord) {
  CTextLine* p(MakeLine({MakeWord("one", 100, 50, 1)}));
  CTextLine* q(MakeLine({MakeWord("one", 100.2f, 50, 2), MakeWord("two", 120, 50, 3)}));
  ASSERT_TRUE(MergeLineWords(p, q, nsPDFData::CellMark::kNone));
  EXPECT_EQ(Texts(p), "L one two\n");
  EXPECT_FLOAT_EQ(p->rect.x, 100);
}

// "mid" falls in the free stretch between the two words of p, so it takes its place by x and is
// not appended after "right".
TEST(MergeLineWords, SingleWordInAGapJoinsWithoutDropping) {
  CTextLine* p(MakeLine({MakeWord("left", 0, 50, 1), MakeWord("right", 200, 50, 3)}));
  CTextLine* q(MakeLine({MakeWord("mid", 100, 50, 2)}));
  ASSERT_TRUE(MergeLineWords(p, q, nsPDFData::CellMark::kNone));
  EXPECT_EQ(Texts(p), "L left mid right\n");
}

TEST(MergeLineWords, SeamTrimDropsOneRepeatedCharacter) {
  CTextWord* abc = MakeWord("abc", 0, 50, 1, {}, 40);
  // Set beforehand so that the reset checked at the end can be seen: a width measured for "abc" no
  // longer holds for "ab".
  abc->measuredWidth = 40;
  CTextLine* p(MakeLine({abc}));
  CTextLine* q(MakeLine({MakeWord("cde", 38, 50, 2, {}, 40)}));
  ASSERT_TRUE(MergeLineWords(p, q, nsPDFData::CellMark::kNone));
  EXPECT_EQ(Texts(p), "L ab cde\n");     // no letter lost
  EXPECT_FLOAT_EQ(abc->rect.width, 38);  // ends where the next word begins
  EXPECT_EQ(abc->charRects.size(), 2u);
  EXPECT_FLOAT_EQ(abc->measuredWidth, 0);  // measured again with its new text
}

// "apple" spans 0 to 40 and "pear" starts at 20; half a word overlaps and the texts share no seam,
// so neither reading as a copy nor trimming applies.
TEST(MergeLineWords, UnrelatedOverlappingWordsFailAndChangeNothing) {
  CTextLine* p(MakeLine({MakeWord("apple", 0, 50, 1, {}, 40)}));
  CTextLine* q(MakeLine({MakeWord("pear", 20, 50, 2, {}, 40)}));
  EXPECT_FALSE(MergeLineWords(p, q, nsPDFData::CellMark::kNone));
  EXPECT_EQ(Texts(p), "L apple\n");
  EXPECT_EQ(Texts(q), "L pear\n");
  // The same two lines serve again, which works only because the failed merge left their words in
  // place.
  CTextLine* x(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {p})}));
  CTextLine* y(
      MakeContainer(nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {q})}));
  ContainResult r = FirstLinesContain(x, y);
  EXPECT_FALSE(r.found);
}

TEST(MergeLineWords, AMarkLabelsDroppedWordsForTheCaller) {
  CTextWord* first = MakeWord("dup", 0, 50, 1);
  CTextWord* second = MakeWord("dup", 0.2f, 50, 2);
  CTextLine* p(MakeLine({first}));
  CTextLine* q(MakeLine({second}));
  ASSERT_TRUE(MergeLineWords(p, q, nsPDFData::CellMark::kDuplicate));
  EXPECT_EQ(first->cellMark, nsPDFData::CellMark::kNone);
  EXPECT_EQ(second->cellMark, nsPDFData::CellMark::kDuplicate);  // out of both lines
  EXPECT_EQ(second->itemNo, 2);                                  // the content order stays
  EXPECT_EQ(p->words.size(), 1u);
}

TEST(FirstLinesContain, TestsXContainingYFirst) {
  PageBuilder b;
  b.RawLine("Chapter One", 0, 0);
  b.RawLine("One", 0, 0);
  auto* x = b.page()->blocks.front();
  auto* y = b.page()->blocks.back();
  ContainResult r = FirstLinesContain(x, y);
  EXPECT_TRUE(r.found);
  EXPECT_FALSE(r.yContainsX);
  // With the arguments swapped the answer is still found, and only the flag tells the caller which
  // block is the larger.
  r = FirstLinesContain(y, x);
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.yContainsX);
}
