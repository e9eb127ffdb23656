#include <gtest/gtest.h>

#include <cmath>

#include "foundation/text.h"
#include "layout/flow/flow_drivers.h"
#include "layout/flow/flow_spacing.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/justified_room.h"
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
  EXPECT_NEAR(FirstParagraphOf(blocks[11])->spaceBefore, 3.35f, 1e-4);
}

TEST(LayoutFlowSpacing, WordParagraphsStandAPrintersInsetLeftOfTheirGlyphs) {
  PageBuilder b = TwoBands(3.33f);
  CTextLine* paragraph = FirstParagraphOf(Blocks(b.page()).back());
  // The band's text starts at 72 pt; the paragraph's frame keeps its width.
  EXPECT_FLOAT_EQ(paragraph->leftIndent, 72 - flow::kPrintedGlyphInset);
  EXPECT_FLOAT_EQ(paragraph->rightIndent, flow::kPrintedGlyphInset);
}

TEST(LayoutFlowSpacing, LargerGapsBecomeSpacers) {
  struct Case {
    float gap;
    std::vector<float> spacers;
  } cases[] = {{20, {10, 10}}, {19.97f, {19.95f}}, {19.99f, {20}}};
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

TEST(LayoutFlowSpacing, ColumnsFrameTheirTextAndSingleLinesHaveNoRightIndent) {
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
  // The page's only block of columns frames them: each column is as wide as its text.
  EXPECT_TRUE(block->framesColumns);
  EXPECT_FLOAT_EQ(left->rect.x, 72);
  EXPECT_FLOAT_EQ(right->rect.x, 320);
  EXPECT_LT(RightOf(right->rect), 612);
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

namespace {

// The line pitch of the column fixture (points).
constexpr float kLinePitch = 14;

// A heading above two columns; the left column's only paragraph (lines of one length, so all
// full) runs on into the right column, whose second paragraph starts after a gap.
PageBuilder TwoColumnsUnderAHeading() {
  PageBuilder b;
  b.RawLine("Heading", 72, 70, {.firstItem = 0});
  const char* left[] = {"alpha beta gamma delta one", "alpha beta gamma delta two",
                        "alpha beta gamma delta six", "alpha beta gamma delta ten",
                        "alpha beta gamma delta and"};
  const char* right[] = {"carry on with words here", "and end this paragraph.",
                         "Second paragraph starts", "and ends right here."};
  const float rightTops[] = {100, 100 + kLinePitch, 100 + 3 * kLinePitch, 100 + 4 * kLinePitch};
  for (int i = 0; i < 5; ++i)
    b.RawLine(left[i], 72, 100 + kLinePitch * static_cast<float>(i), {.firstItem = 10 + i * 10});
  for (int i = 0; i < 4; ++i) b.RawLine(right[i], 320, rightTops[i], {.firstItem = 100 + i * 10});
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  return b;
}

std::vector<CTextLine*> Paragraphs(CTextBase* column) {
  std::vector<CTextLine*> paragraphs;
  for (CTextBase* p : nsPDFData::AsLine(column)->children) {
    if (!nsPDFData::AsLine(p)->isSpacer) paragraphs.push_back(nsPDFData::AsLine(p));
  }
  return paragraphs;
}

std::string FirstWordOf(const CTextLine* line) {
  return WideToUtf8(nsPDFData::AsWord(line->words.front())->text);
}

// The letters of a line's words (fitting may split a word in two).
std::string LettersOf(const CTextLine* line) {
  std::string letters;
  for (const CTextBase* word : line->words) letters += WideToUtf8(nsPDFData::AsWord(word)->text);
  return letters;
}

}  // namespace

TEST(LayoutFlowSpacing, ParagraphRunsOnAcrossTheColumnBreakBelowALiftedHeading) {
  PageBuilder b = TwoColumnsUnderAHeading();
  std::vector<CTextLine*> blocks;
  for (CTextBase* node : b.page()->blocks) {
    if (node->kind == nsPDFData::kTextBlock && !nsPDFData::AsLine(node)->isSpacer)
      blocks.push_back(nsPDFData::AsLine(node));
  }
  // The heading stands in a block of its own before the columns, which start level.
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blocks[0]->children.size(), 1u);
  EXPECT_EQ(
      LettersOf(nsPDFData::AsLine(Paragraphs(blocks[0]->children.front())[0]->children.front())),
      "Heading");
  CTextLine* section = blocks[1];
  ASSERT_EQ(section->children.size(), 2u);
  EXPECT_TRUE(section->framesColumns);
  EXPECT_FLOAT_EQ(section->children.front()->rect.x, 72);
  EXPECT_FLOAT_EQ(section->children.back()->rect.x, 320);

  // The left column's paragraph holds its own five lines and the right column's first two.
  std::vector<CTextLine*> left = Paragraphs(section->children.front());
  ASSERT_EQ(left.size(), 1u);
  std::vector<CTextLine*> lines;
  for (CTextBase* l : left[0]->children) lines.push_back(nsPDFData::AsLine(l));
  ASSERT_EQ(lines.size(), 7u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]->opensNextColumn, i == 5) << i;
  EXPECT_EQ(FirstWordOf(lines[5]), "carry");
  // A blank keeps the words on both sides of the break apart.
  EXPECT_EQ(nsPDFData::AsWord(lines[4]->words.back())->spacesAfter, 1);
  EXPECT_EQ(left[0]->alignment, nsPDFData::kAlignJustify);
  // Every full line, the one before the break and those carried into the right column among
  // them, fits at its natural width before the right indent of the column it stands in.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const CTextBase* column = i < 5 ? section->children.front() : section->children.back();
    const float room = RightOf(column->rect) - left[0]->rightIndent - lines[i]->rect.x;
    EXPECT_LE(NaturalLineWidth(*lines[i], FakeMeasure), room) << i;
  }
  // Indents count from the column's own edges (less the printer's inset).
  EXPECT_NEAR(left[0]->leftIndent, -flow::kPrintedGlyphInset, 0.01);

  std::vector<CTextLine*> right = Paragraphs(section->children.back());
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(FirstWordOf(nsPDFData::AsLine(right[0]->children.front())), "Second");
  EXPECT_NEAR(right[0]->leftIndent, -flow::kPrintedGlyphInset, 0.01);
}

TEST(LayoutFlowSpacing, SlidesKeepTheirColumnsOnThePage) {
  PageBuilder b;
  for (int i = 0; i < 2; ++i) {
    b.RawLine("left text " + std::to_string(i), 72, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = i * 10});
    b.RawLine("right text " + std::to_string(i), 320, 100 + 14.0f * static_cast<float>(i),
              {.firstItem = 100 + i * 10});
  }
  BuildSlideFlow(b.page(), TableHome::kFloating);
  LayoutFlowSpacing(b.page(), FlowTarget::kSlide);
  for (CTextBase* node : b.page()->blocks) {
    const CTextLine* block = nsPDFData::AsLine(node);
    if (block == nullptr || block->children.size() < 2) continue;
    EXPECT_FALSE(block->framesColumns);
    EXPECT_FLOAT_EQ(block->children.front()->rect.x, 0);
  }
}

namespace {

// A heading above two columns. The left column's last paragraph is a single line at its foot
// that runs on into the right column: three full lines and a short one there. The right
// column's lines hold the blank painted after their last word, as many PDFs paint it, so the
// column reaches a blank's width past its text.
// `footGap` is the gap between the foot line's words, in blanks: a justified foot of fewer
// words is stretched to the column's edge.
PageBuilder SingleLineRunningOn(const char* foot = "alpha beta gamma delta and",
                                float footGap = 1) {
  PageBuilder b;
  b.RawLine("Heading", 72, 70, {.firstItem = 0});
  const char* left[] = {"alpha beta gamma delta one", "alpha beta gamma delta two", "alpha end.",
                        foot};
  for (int i = 0; i < 4; ++i)
    b.RawLine(left[i], 72, 100 + kLinePitch * static_cast<float>(i),
              {.firstItem = 10 + i * 10, .gapSpaces = i == 3 ? footGap : 1});
  const char* right[] = {"carry on with words here", "keep up with words there",
                         "then on with words there", "till the end."};
  for (int i = 0; i < 4; ++i) {
    CTextLine* line = b.RawLine(right[i], 320, 100 + kLinePitch * static_cast<float>(i),
                                {.firstItem = 100 + i * 10});
    line->rect.width += FakeWidth(" ", 10);
  }
  BuildWordFlow(b.page());
  LayoutFlowSpacing(b.page(), FlowTarget::kWord);
  return b;
}

}  // namespace

TEST(LayoutFlowSpacing, SingleLineRunningOnKeepsTheNextColumnsJustifiedEdge) {
  PageBuilder b = SingleLineRunningOn();
  CTextLine* section = nullptr;
  for (CTextBase* node : b.page()->blocks) {
    CTextLine* block = nsPDFData::AsLine(node);
    if (block != nullptr && block->framesColumns) section = block;
  }
  ASSERT_NE(section, nullptr);
  ASSERT_EQ(section->children.size(), 2u);
  std::vector<CTextLine*> left = Paragraphs(section->children.front());
  ASSERT_FALSE(left.empty());
  CTextLine* joined = left.back();
  std::vector<CTextLine*> lines;
  for (CTextBase* l : joined->children) lines.push_back(nsPDFData::AsLine(l));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[1]->opensNextColumn);
  EXPECT_EQ(joined->alignment, nsPDFData::kAlignJustify);
  // The carried lines' room ends at their own edge, not at the column's: a single line brought
  // no indent of its own.
  const CTextBase* rightColumn = section->children.back();
  const float room = RightOf(rightColumn->rect) - joined->rightIndent;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_GE(room, lines[i]->rect.x + NaturalLineWidth(*lines[i], FakeMeasure)) << i;
    EXPECT_LT(room, RightOf(nsPDFData::AsWord(lines[i]->words.back())->rect) + 1) << i;
  }
}

TEST(LayoutFlowSpacing, StretchedSingleLineRunningOnIsWrittenWithSingleBlanks) {
  // The foot's four words are stretched over the column as the other full lines' five are: read
  // alone, its gaps hold two blanks each. Joined to the justified paragraph it runs on into, it
  // is justified and ends with a break, so the reader widens single blanks to the edge; two
  // would make it wider than the frame and wrap its last word.
  PageBuilder b = SingleLineRunningOn("alpha beta gamma deltas", 2);
  CTextLine* section = nullptr;
  for (CTextBase* node : b.page()->blocks) {
    CTextLine* block = nsPDFData::AsLine(node);
    if (block != nullptr && block->framesColumns) section = block;
  }
  ASSERT_NE(section, nullptr);
  std::vector<CTextLine*> left = Paragraphs(section->children.front());
  ASSERT_FALSE(left.empty());
  CTextLine* joined = left.back();
  ASSERT_EQ(joined->alignment, nsPDFData::kAlignJustify);
  const CTextLine* foot = nsPDFData::AsLine(joined->children.front());
  ASSERT_EQ(LettersOf(foot), "alphabetagammadeltas");
  for (const CTextBase* word : foot->words)
    EXPECT_LE(nsPDFData::AsWord(word)->spacesAfter, 1) << WideToUtf8(nsPDFData::AsWord(word)->text);
}
