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
  std::unique_ptr<CTextLine> p(MakeLine({MakeWord("Title", 100, 50, 1)}));
  std::unique_ptr<CTextLine> q(MakeLine({MakeWord("Title", 100.3f, 50, 2)}));
  ASSERT_TRUE(MergeLineWords(p.get(), q.get(), 0));
  EXPECT_EQ(Texts(p.get()), "L Title\n");
  EXPECT_TRUE(q->words.empty());
}

TEST(MergeLineWords, CopyFollowedByAnotherWord) {
  std::unique_ptr<CTextLine> p(MakeLine({MakeWord("one", 100, 50, 1)}));
  std::unique_ptr<CTextLine> q(
      MakeLine({MakeWord("one", 100.2f, 50, 2), MakeWord("two", 120, 50, 3)}));
  ASSERT_TRUE(MergeLineWords(p.get(), q.get(), 0));
  EXPECT_EQ(Texts(p.get()), "L one two\n");
  EXPECT_FLOAT_EQ(p->rect.x, 100);
}

TEST(MergeLineWords, SingleWordInAGapJoinsWithoutDropping) {
  std::unique_ptr<CTextLine> p(
      MakeLine({MakeWord("left", 0, 50, 1), MakeWord("right", 200, 50, 3)}));
  std::unique_ptr<CTextLine> q(MakeLine({MakeWord("mid", 100, 50, 2)}));
  ASSERT_TRUE(MergeLineWords(p.get(), q.get(), 0));
  EXPECT_EQ(Texts(p.get()), "L left mid right\n");
}

TEST(MergeLineWords, SeamTrimDropsOneRepeatedCharacter) {
  CTextWord* abc = MakeWord("abc", 0, 50, 1, {}, 40);
  abc->measuredWidth = 40;
  std::unique_ptr<CTextLine> p(MakeLine({abc}));
  std::unique_ptr<CTextLine> q(MakeLine({MakeWord("cde", 38, 50, 2, {}, 40)}));
  ASSERT_TRUE(MergeLineWords(p.get(), q.get(), 0));
  EXPECT_EQ(Texts(p.get()), "L ab cde\n");  // no letter lost
  EXPECT_FLOAT_EQ(abc->rect.width, 38);     // ends where the next word begins
  EXPECT_EQ(abc->charRects.size(), 2u);
  EXPECT_FLOAT_EQ(abc->measuredWidth, 0);  // measured again with its new text
}

TEST(MergeLineWords, UnrelatedOverlappingWordsFailAndChangeNothing) {
  std::unique_ptr<CTextLine> p(MakeLine({MakeWord("apple", 0, 50, 1, {}, 40)}));
  std::unique_ptr<CTextLine> q(MakeLine({MakeWord("pear", 20, 50, 2, {}, 40)}));
  EXPECT_FALSE(MergeLineWords(p.get(), q.get(), 0));
  EXPECT_EQ(Texts(p.get()), "L apple\n");
  EXPECT_EQ(Texts(q.get()), "L pear\n");
  std::unique_ptr<CTextLine> x(MakeContainer(
      nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {p.release()})}));
  std::unique_ptr<CTextLine> y(MakeContainer(
      nsPDFData::kTextBlock, {MakeContainer(nsPDFData::kTextParagraph, {q.release()})}));
  ContainResult r = FirstLinesContain(x.get(), y.get());
  EXPECT_FALSE(r.found);
}

TEST(MergeLineWords, NegativeMarkerLabelsDroppedWordsForTheCaller) {
  CTextWord* first = MakeWord("dup", 0, 50, 1);
  CTextWord* second = MakeWord("dup", 0.2f, 50, 2);
  std::unique_ptr<CTextLine> p(MakeLine({first}));
  std::unique_ptr<CTextLine> q(MakeLine({second}));
  ASSERT_TRUE(MergeLineWords(p.get(), q.get(), -2));
  EXPECT_EQ(first->itemNo, 1);
  EXPECT_EQ(second->itemNo, -2);  // out of both lines; the caller deletes it
  EXPECT_EQ(p->words.size(), 1u);
  delete second;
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
  r = FirstLinesContain(y, x);
  EXPECT_TRUE(r.found);
  EXPECT_TRUE(r.yContainsX);
}
