// The block list kept in order of top: the same order a stable sort and the list searches give,
// and a band search that never starts after a block reaching the band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/blocks_by_top.h"
#include "model/text_line.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The list steps as they are done without an index.
void InsertLinear(nsPDFData::NodeList& blocks, CTextBase* block) {
  blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), block, nsPDFData::LessByTop), block);
}
void MovedLinear(nsPDFData::NodeList& blocks, CTextBase* block, float oldTop) {
  if (!(block->rect.y < oldTop) && !(oldTop < block->rect.y)) return;
  blocks.remove(block);
  auto at = block->rect.y < oldTop
                ? std::upper_bound(blocks.begin(), blocks.end(), block, nsPDFData::LessByTop)
                : std::lower_bound(blocks.begin(), blocks.end(), block, nsPDFData::LessByTop);
  blocks.insert(at, block);
}

struct Scenario {
  const char* name;
  bool odd;  // one block half way gets the top below
  float oddTop;
};

class BlocksByTopTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(BlocksByTopTest, KeepsTheOrderOfTheListSteps) {
  std::mt19937 random(7);
  std::vector<std::unique_ptr<CTextLine>> owned;
  nsPDFData::NodeList indexedList, plainList;
  BlocksByTop index(indexedList);
  const auto make = [&] {
    owned.push_back(std::make_unique<CTextLine>(nsPDFData::kTextBlock));
    CTextBase* block = owned.back().get();
    // Few distinct tops, so that ties are common.
    block->rect = {0, static_cast<float>(random() % 40) * 2.5f, 10,
                   static_cast<float>(random() % 5)};
    return block;
  };
  const std::size_t steps = 3000;
  for (std::size_t step = 0; step < steps; ++step) {
    if (step == steps / 2 && GetParam().odd) {
      CTextBase* odd = make();
      odd->rect.y = GetParam().oddTop;
      index.Insert(odd);
      InsertLinear(plainList, odd);
    } else if (owned.empty() || random() % 3 != 0) {
      CTextBase* block = make();
      index.Insert(block);
      InsertLinear(plainList, block);
    } else {
      CTextBase* block = owned[random() % owned.size()].get();
      if (!std::isfinite(block->rect.y)) continue;
      const float oldTop = block->rect.y;
      block->rect.y = static_cast<float>(random() % 40) * 2.5f;
      block->rect.height = static_cast<float>(random() % 8);
      index.Moved(block, oldTop);
      MovedLinear(plainList, block, oldTop);
    }
    ASSERT_EQ(indexedList.size(), plainList.size());
  }
  EXPECT_TRUE(std::equal(indexedList.begin(), indexedList.end(), plainList.begin()));

  // Every block before the start of a band search ends above the band.
  for (float y : {-5.0f, 0.0f, 12.5f, 50.0f, 97.5f, 200.0f}) {
    for (auto it = indexedList.cbegin(); it != index.FirstReaching(y); ++it)
      EXPECT_LT((*it)->rect.y + (*it)->rect.height, y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tops, BlocksByTopTest,
    ::testing::Values(Scenario{"AllFinite", false, 0}, Scenario{"NotANumber", true, std::nanf("")},
                      Scenario{"Infinite", true, std::numeric_limits<float>::infinity()}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
