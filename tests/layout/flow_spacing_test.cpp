#include <gtest/gtest.h>

#include <cmath>

#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/spacers.h"
#include "layout/kit/layout_kit.h"

using namespace kit;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

std::vector<CTextBase*> Blocks(nsPDFData::CTextPage* page) {
  return {page->blocks.begin(), page->blocks.end()};
}

CTextLine* FirstParagraphOf(CTextBase* block) {
  auto* column = nsPDFData::AsLine(nsPDFData::AsLine(block)->children.front());
  for (CTextBase* c : column->children) {
    if (!nsPDFData::AsLine(c)->isSpacer) return nsPDFData::AsLine(c);
  }
  return nullptr;
}

// Two one-line blocks (as a flow pass could leave two bands), the second `gap` points below the
// bottom of the first.
PageBuilder TwoBands(float gap) {
  PageBuilder b;
  b.RawLine("Upper band", 72, 100);
  b.RawLine("Lower band", 72, 112 + gap);
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  return b;
}

}  // namespace

TEST(LayoutFlowSpacing, SmallGapBecomesSpaceBefore) {
  PageBuilder b = TwoBands(3.33f);
  std::vector<CTextBase*> blocks = Blocks(b.page());
  ASSERT_EQ(blocks.size(), 12u);  // ten spacers for the 100 pt above the first band
  EXPECT_EQ(blocks[10]->kind, nsPDFData::kTextBlock);
  EXPECT_NEAR(FirstParagraphOf(blocks[11])->spaceBefore, 3.3f, 1e-4);
}

TEST(LayoutFlowSpacing, LargerGapsBecomeSpacers) {
  struct Case {
    float gap;
    std::vector<float> spacers;
  } cases[] = {{20, {10, 10}}, {19.99f, {19.95f}}};
  for (const Case& c : cases) {
    PageBuilder b = TwoBands(c.gap);
    std::vector<float> heights;
    std::vector<CTextBase*> blocks = Blocks(b.page());
    bool afterFirstBlock = false;
    for (CTextBase* node : blocks) {
      if (node->kind == nsPDFData::kTextBlock) {
        if (afterFirstBlock) break;
        afterFirstBlock = true;
      } else if (afterFirstBlock) {
        heights.push_back(nsPDFData::AsLine(node)->lineSpacing);
      }
    }
    ASSERT_EQ(heights.size(), c.spacers.size()) << c.gap;
    for (std::size_t i = 0; i < heights.size(); ++i)
      EXPECT_NEAR(heights[i], c.spacers[i], 1e-3) << c.gap;
    EXPECT_FLOAT_EQ(FirstParagraphOf(blocks.back())->spaceBefore, 0) << c.gap;
  }
}

TEST(LayoutFlowSpacing, ColumnsSpanThePageAndSingleLinesHaveNoRightIndent) {
  PageBuilder b;
  for (int i = 0; i < 3; ++i)
    b.RawLine("left column text " + std::to_string(i), 72, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = i * 10});
  for (int i = 0; i < 3; ++i)
    b.RawLine("right column text " + std::to_string(i), 320, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = 100 + i * 10});
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  CTextLine* block = nullptr;
  for (CTextBase* node : b.page()->blocks) {
    if (node->kind == nsPDFData::kTextBlock) block = nsPDFData::AsLine(node);
  }
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->children.size(), 2u);
  auto* left = nsPDFData::AsLine(block->children.front());
  auto* right = nsPDFData::AsLine(block->children.back());
  EXPECT_FLOAT_EQ(left->rect.x, 0);
  EXPECT_FLOAT_EQ(RightOf(right->rect), 612);
  for (CTextBase* column : block->children) {
    for (CTextBase* p : nsPDFData::AsLine(column)->children) {
      auto* paragraph = nsPDFData::AsLine(p);
      if (paragraph->isSpacer) continue;
      EXPECT_EQ(paragraph->kind, nsPDFData::kTextFormattedParagraph);
      EXPECT_GT(paragraph->lineRule, 0);
      if (paragraph->children.size() == 1) {
        EXPECT_FLOAT_EQ(paragraph->rightIndent, 0);
      }
      EXPECT_TRUE(std::isfinite(paragraph->lineSpacing));
    }
  }
}

TEST(LayoutFlowSpacing, TableParagraphHasNoRightIndent) {
  PageBuilder b;
  b.TableArea(Rect(72, 100, 200, 60));
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  CTextLine* paragraph = FirstParagraphOf(b.page()->blocks.back());
  ASSERT_NE(paragraph, nullptr);
  EXPECT_EQ(paragraph->lineRule, nsPDFData::kLineRuleExact);
  EXPECT_FLOAT_EQ(paragraph->rightIndent, 0);
}

TEST(LayoutFlowSpacing, PageWithoutBlocksStillLaysOutItsFloats) {
  PageBuilder b;
  auto* item = KitArena().Make<CFloatItem>();
  item->object = MakeLine({MakeWord("Float", 72, 100)});
  item->rect = item->object->rect;
  b.page()->floatItems.push_back(item);
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  EXPECT_EQ(DumpPage(b.page()), "F\n P\n  Q\n   L Float\n");
}

TEST(LayoutFlowSpacing, AbsurdPageSizeStaysBounded) {
  PageBuilder b(612, 1.0e9f);
  b.RawLine("far down", 72, 5.0e8f);
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  EXPECT_LE(b.page()->blocks.size(), 3u);
}

TEST(LayoutFlowSpacing, ZeroSizedPageAndWordsGiveFiniteFields) {
  PageBuilder b(0, 0);
  b.RawBlock(MakeLine({MakeWord("", 0, 0, 0, {0}, 0, 0)}));
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  std::string dump = DumpPage(b.page(), {.rects = true, .layout = true});
  EXPECT_EQ(dump.find("nan"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("inf"), std::string::npos) << dump;
}

TEST(LayoutFlowSpacing, SpacersOfAPageStayWithinItsBudget) {
  // A hundred bands far apart down a page far taller than any real one.
  constexpr int kBands = 100;
  constexpr float kPitch = kLargestPageSide - 400;
  PageBuilder b(612, kBands * kPitch);
  for (int i = 0; i < kBands; ++i) b.RawLine("band", 72, 100 + i * kPitch);
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  std::size_t spacers = 0;
  for (CTextBase* node : Blocks(b.page())) spacers += nsPDFData::AsLine(node)->isSpacer;
  const std::size_t runSpacers = static_cast<std::size_t>(kPageSpacerRunRoom / 10);
  EXPECT_LE(spacers, runSpacers + kBands);
}
