#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/capture/text_page.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The rule of a line joining a block, looked up the plain way: the first block of the page the
// line continues.
int FirstContinuedBlock(const std::vector<TextBox>& blocks, const TextBox& line, float size) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const TextBox& block = blocks[i];
    const float dy = line.y0 - block.y1;
    const float width = block.x1 - block.x0;
    if (dy > -1.5f * size && dy < 0.5f * size && line.x0 <= block.x1 && line.x1 >= block.x0 &&
        std::fabs(line.x0 - block.x0) < width / 2) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

struct Placed {
  TextBox box;
  TextStyle* style;
};

// Inserts the lines into a page and checks each block's lines against the plain lookup.
void ExpectBlocksAsPlainLookup(const std::vector<Placed>& lines) {
  TextPage* page = NewTextPage(fz_make_rect(0, 0, 1000, 1000));
  std::vector<TextBox> blocks;
  std::vector<std::vector<int>> expected;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Placed& placed = lines[n];
    TextLine line;
    line.box = placed.box;
    TextSpan span;
    span.style = placed.style;
    span.number = static_cast<int>(n);
    span.chars.push_back({placed.box, 'x', 0});
    line.spans.push_back(std::move(span));
    InsertLineIntoPage(*page, std::move(line));

    int at = FirstContinuedBlock(blocks, placed.box, placed.style->size);
    if (at < 0) {
      blocks.emplace_back();
      expected.emplace_back();
      at = static_cast<int>(blocks.size()) - 1;
    }
    blocks[at].Include(placed.box);
    expected[at].push_back(static_cast<int>(n));
  }
  ASSERT_EQ(page->blocks.size(), expected.size());
  for (std::size_t b = 0; b < expected.size(); ++b) {
    std::vector<int> got;
    for (const TextLine& line : page->blocks[b].lines) got.push_back(line.spans.front().number);
    EXPECT_EQ(got, expected[b]) << "block " << b;
  }
  FreeTextPage(nullptr, page);
}

}  // namespace

// Lines of a dense page in random order and sizes: blocks as the plain lookup makes them.
TEST(TextPageBlocks, LinesJoinTheFirstBlockTheyContinue) {
  std::mt19937 random(7);
  std::vector<TextStyle> styles(3);
  styles[0].size = 6;
  styles[1].size = 10;
  styles[2].size = 24;
  std::vector<Placed> lines;
  for (int i = 0; i < 3000; ++i) {
    const float x = static_cast<float>(random() % 400);
    const float y = static_cast<float>(random() % 600) / 2;
    TextStyle* style = &styles[random() % styles.size()];
    const float width = 5 + static_cast<float>(random() % 200);
    lines.push_back({{x, y, x + width, y + style->size}, style});
  }
  ExpectBlocksAsPlainLookup(lines);
}

// Sizes and boxes the band cannot bound: not a number, infinite, zero and negative sizes, boxes
// with infinite or missing edges and empty boxes.
TEST(TextPageBlocks, OddSizesAndBoxesJoinAsThePlainLookupSays) {
  std::vector<TextStyle> styles(6);
  const float sizes[] = {10, kNaN, kInf, 0, -10, 1e30f};
  for (std::size_t i = 0; i < styles.size(); ++i) styles[i].size = sizes[i];
  const TextBox boxes[] = {
      {0, 0, 100, 10},    {0, 10, 100, 20},  {0, kInf, 100, kInf}, {0, kNaN, 100, kNaN},
      {0, 20, 100, kInf}, {0, -kInf, 50, 5}, {1, 1, -1, -1},       {0, 1e30f, 100, 1e30f},
      {0, 30, 100, 40},   {5, 12, 60, 25},   {0, 21, 100, 31},     {200, 0, 300, 10},
  };
  std::vector<Placed> lines;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t s = 0; s < styles.size(); ++s) {
      for (const TextBox& box : boxes) lines.push_back({box, &styles[(s + round) % styles.size()]});
    }
  }
  ExpectBlocksAsPlainLookup(lines);
}
