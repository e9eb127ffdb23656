// The character index of a line: a search finds every character reaching into a span, in the
// line's order, and the index follows words appended to the line and any other change.
#include "engine/line_char_index.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// Every character of the line whose box is unsound or overlaps the span across, in order.
std::vector<const RectF*> Overlapping(const CTextLine& line, float left, float right) {
  std::vector<const RectF*> found;
  for (const nsPDFData::CTextBase* object : line.words) {
    const CTextWord* word = nsPDFData::AsWord(object);
    for (const RectF& box : word->charRects) {
      if (!SoundBox(box) || (RightOf(box) > left && box.x < right)) found.push_back(&box);
    }
  }
  return found;
}

// The boxes of a search's characters that overlap the span, as Overlapping lists them (a search
// may also give characters near the span, which the caller rules out).
std::vector<const RectF*> Searched(const LineCharIndex& index, float left, float right) {
  std::vector<const RectF*> found;
  for (const LineCharRef& ref : index.Near(left, right)) {
    const RectF& box = ref.word->charRects[ref.charIndex];
    if (!SoundBox(box) || (RightOf(box) > left && box.x < right)) found.push_back(&box);
  }
  return found;
}

TEST(LineCharIndex, SearchFindsWhatAWalkFindsInLineOrder) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(0, 400);
  std::uniform_real_distribution<float> width(0, 30);
  nsPDFData::NodeArena arena;
  CTextLine line(nsPDFData::kTextLine);
  LineCharIndex index;
  for (int w = 0; w < 60; ++w) {
    auto* word = arena.Make<CTextWord>();
    for (int c = 0; c < 3; ++c) {
      const bool broken = w % 17 == 5 && c == 1;
      const float x = broken ? std::numeric_limits<float>::infinity() : place(random);
      word->AppendCodePoint(U'a', {x, 0, width(random), 10});
    }
    line.words.push_back(word);
    // The index follows the line as it grows, word by word.
    index.Update(line);
    const float left = place(random), right = left + width(random);
    EXPECT_EQ(Searched(index, left, right), Overlapping(line, left, right)) << w;
  }
  EXPECT_EQ(index.All().size(), 180u);
}

TEST(LineCharIndex, FollowsALineChangedOtherwiseThanByAppending) {
  nsPDFData::NodeArena arena;
  CTextLine line(nsPDFData::kTextLine);
  auto add = [&](float x) {
    auto* word = arena.Make<CTextWord>();
    word->AppendCodePoint(U'a', {x, 0, 5, 10});
    return word;
  };
  line.words.push_back(add(0));
  line.words.push_back(add(10));
  LineCharIndex index;
  index.Update(line);
  ASSERT_EQ(index.Near(9, 12).size(), 1u);
  // A word in front and one taken off the end: the index is built again.
  line.words.push_front(add(20));
  line.words.pop_back();
  index.Update(line);
  EXPECT_TRUE(index.Near(11, 12).empty());
  const std::vector<LineCharRef> found = index.Near(19, 21);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found.front().wordOrdinal, 0u);
  // Emptied, it finds nothing.
  line.words.clear();
  index.Update(line);
  EXPECT_TRUE(index.All().empty());
}

}  // namespace
