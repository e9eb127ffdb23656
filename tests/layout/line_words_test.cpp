#include "layout/flow/line_words.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using nsPDFData::CTextWord;

// Words kept in place and words spilled to the heap read back alike, in order, through copies
// and moves.
TEST(LineWords, HoldsEveryWordInOrderWhetherInPlaceOrSpilled) {
  for (std::size_t count : {0u, 1u, 16u, 17u, 40u}) {
    std::vector<CTextWord> made(count);
    LineWords words;
    words.reserve(count);
    for (CTextWord& w : made) words.push_back(&w);
    ASSERT_EQ(words.size(), count);
    const LineWords copy = words;
    LineWords moved = std::move(words);
    EXPECT_TRUE(words.empty()) << count;  // NOLINT(bugprone-use-after-move)
    for (const LineWords* list : {&copy, static_cast<const LineWords*>(&moved)}) {
      ASSERT_EQ(list->size(), count);
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ((*list)[i], &made[i]) << count << " " << i;
      const std::span<CTextWord* const> span = *list;
      EXPECT_EQ(span.size(), count);
    }
  }
}
