// Flow spacing: the blocks, columns and lines the earlier passes arranged get what a word
// processor needs to put them back where the PDF has them: paragraphs with line rules, indents
// and space before, spacer paragraphs for larger gaps, column and block rectangles, and every
// line fitted to its width in the output fonts.
#include "layout/flow/flow_spacing.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "layout/flow/floating_items.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/line_fitting.h"
#include "layout/flow/paragraph_alignment.h"
#include "layout/flow/paragraph_format.h"
#include "layout/flow/paragraph_split.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;

namespace {

struct PageState {
  CTextPage* page;
  TextMeasureCallback callback;
  MismatchFonts fonts;
  FlowTarget target;
  float pageBottom = 0;
  float runningBottom = 0;
  SpacerBudget spacers;
};

bool IsParagraph(const CTextBase* node) {
  auto* line = nsPDFData::AsLine(node);
  return line && !line->isSpacer;
}

struct ColumnResult {
  float right = 0;
  float bottom = 0;
};

ColumnResult LayoutColumn(PageState& s, CTextLine* column, bool firstColumn, bool lastColumn,
                          float rightLimit, float splitBottom, float blockBottom, bool multiColumn,
                          float& minTop) {
  float leftRef = firstColumn ? 0 : column->rect.x;
  ColumnResult result{leftRef, s.pageBottom};
  float paragraphBottom = s.pageBottom;
  float pageHeight = s.page->rect.height;
  SplitParagraphs(s.page->arena, s.callback, column, rightLimit, splitBottom, s.fonts);
  const TextSpan span = ColumnTextSpan(*column);

  auto& children = column->children;
  for (CTextBase* child : children) {
    if (IsParagraph(child)) AlignParagraph(*static_cast<CTextLine*>(child), span);
  }
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (!IsParagraph(*it)) continue;
    auto* paragraph = static_cast<CTextLine*>(*it);
    auto next = std::next(it);
    float nextTop = next != children.end() ? (*next)->rect.y : blockBottom;
    ParagraphBox box;
    float top = FormatParagraph(paragraph, children, it, leftRef, paragraphBottom, rightLimit,
                                nextTop, box, pageHeight, s.fonts, s.target, s.callback, s.spacers);
    minTop = std::min(minTop, top);
    paragraphBottom = box.bottom;
    result.right = std::max(result.right, box.rightEdge);
    result.bottom = std::max(result.bottom, box.bottom);
    paragraph->rightExtent = box.rightEdge;
  }

  std::vector<CTextLine*> paragraphs;
  for (CTextBase* child : children) {
    if (IsParagraph(child)) paragraphs.push_back(static_cast<CTextLine*>(child));
  }
  if (!paragraphs.empty()) {
    RectF frame = paragraphs.front()->frameRect;
    for (std::size_t i = 1; i < paragraphs.size(); ++i) {
      const RectF& f = paragraphs[i]->frameRect;
      float right = std::max(RightOf(frame), RightOf(f));
      frame.x = std::min(frame.x, f.x);
      frame.width = right - frame.x;
    }
    if (paragraphs.size() > 1) frame.height = BottomOf(paragraphs.back()->frameRect) - frame.y;
    column->frameRect = frame;
  }

  float slack = lastColumn ? 0 : rightLimit - result.right;
  for (CTextLine* paragraph : paragraphs) {
    if (multiColumn) {
      paragraph->rightIndent -= slack;
    } else if (paragraph->rightIndent < 0) {
      paragraph->rightIndent = 0;
    }
    if (paragraph->children.size() == 1) paragraph->rightIndent = 0;
    SetAlignedIndents(*paragraph, span, leftRef, rightLimit - slack);
  }

  column->rect.x = leftRef;
  column->rect.width = lastColumn ? s.page->rect.width - leftRef : result.right - leftRef;
  column->rect.height = result.bottom - column->rect.y;
  return result;
}

void LayoutBlock(PageState& s, std::list<CTextBase*>::iterator blockIt,
                 const CTextBase* nextBlock) {
  auto* block = static_cast<CTextLine*>(*blockIt);
  float pageHeight = s.page->rect.height;
  float pageWidth = s.page->rect.width;
  float blockBottom = nextBlock ? nextBlock->rect.y : pageHeight;
  float splitBottom = nextBlock ? nextBlock->rect.y : pageHeight - flow::kPageBottomMargin;
  bool multiColumn = block->children.size() > 1;
  float minTop = block->rect.y;
  float blockRight = 0;

  std::vector<CTextLine*> columns;
  for (CTextBase* c : block->children) columns.push_back(static_cast<CTextLine*>(c));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    bool last = i + 1 == columns.size();
    float rightLimit = last ? pageWidth : columns[i + 1]->rect.x;
    ColumnResult r = LayoutColumn(s, columns[i], i == 0, last, rightLimit, splitBottom, blockBottom,
                                  multiColumn, minTop);
    blockRight = std::max(blockRight, r.right);
    s.runningBottom = std::max(s.runningBottom, r.bottom);
  }

  float gap = minTop - s.pageBottom;
  if (gap > kLargestSpaceBefore)
    gap = InsertSpacerParagraphs(s.page->blocks, gap, blockIt, s.spacers, pageHeight);
  for (CTextLine* column : columns) {
    auto& children = column->children;
    if (children.empty() || !IsParagraph(children.front())) continue;
    SetSpaceBefore(static_cast<CTextLine*>(children.front()), children, minTop - gap,
                   children.begin(), s.spacers);
  }

  block->rect.width = blockRight - block->rect.x;
  block->rect.height = s.runningBottom - block->rect.y;
  s.pageBottom = s.runningBottom;
}

void FitLines(PageState& s) {
  for (CTextBase* b : s.page->blocks) {
    if (b->kind != nsPDFData::kTextBlock) continue;
    for (CTextBase* c : static_cast<CTextLine*>(b)->children) {
      auto* column = static_cast<CTextLine*>(c);
      for (CTextBase* p : column->children) {
        if (!IsParagraph(p)) continue;
        FitParagraphLines(s.page->arena, static_cast<CTextLine*>(p), column->rect.x, 0, s.fonts,
                          s.callback, s.target);
      }
    }
  }
}

}  // namespace

void LayoutFlowSpacing(CTextPage* page, FlowTarget target) {
  PageState s{page, page->measureCallback, {}, target, 0, 0, SpacerBudget(page->arena)};
  // Spacers inserted on the way are not visited.
  std::vector<std::list<CTextBase*>::iterator> blocks;
  for (auto it = page->blocks.begin(); it != page->blocks.end(); ++it) {
    if ((*it)->kind == nsPDFData::kTextBlock) blocks.push_back(it);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const CTextBase* next = i + 1 < blocks.size() ? *blocks[i + 1] : nullptr;
    LayoutBlock(s, blocks[i], next);
  }
  FitLines(s);
  for (CFloatItem* item : page->floatItems)
    LayoutFloatingItem(page->arena, item, s.fonts, target, s.callback, s.spacers);
}
