// Flow spacing: the blocks, columns and lines the earlier passes arranged get what a word
// processor needs to put them back where the PDF has them: paragraphs with line rules, indents
// and space before, spacer paragraphs for larger gaps, column and block rectangles, and every
// line fitted to its width in the output fonts.
#include "layout/flow/flow_spacing.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "layout/flow/column_continuation.h"
#include "layout/flow/column_heads.h"
#include "layout/flow/floating_items.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/justified_foot.h"
#include "layout/flow/justified_room.h"
#include "layout/flow/line_fitting.h"
#include "layout/flow/pair_kerning.h"
#include "layout/flow/paragraph_alignment.h"
#include "layout/flow/paragraph_format.h"
#include "layout/flow/paragraph_split.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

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

// A Word page with one block of several columns sets each of them in its own frame: the page's
// margins and the column widths come from the columns, and every paragraph's indents count from
// its own column's edges (the page's other paragraphs from the margins). This is what lets a
// paragraph go on across a column break with one set of indents. Readers keep a page's margins
// for all of its sections, so a page with several such blocks, and slides, place their columns
// on the page as before.
// Columns narrower than this (points) hold no running text that could go on into the next one
// (a page of vertical writing gives one per line): such blocks keep their place on the page.
constexpr float kLeastFramedColumnWidth = 72;

void MarkFramingBlock(CTextPage* page) {
  CTextLine* framing = nullptr;
  for (CTextBase* b : page->blocks) {
    CTextLine* block = nsPDFData::AsLine(b);
    if (block == nullptr || block->kind != nsPDFData::kTextBlock || block->isSpacer ||
        block->children.size() < 2)
      continue;
    if (framing != nullptr) return;
    framing = block;
  }
  if (framing == nullptr) return;
  for (const CTextBase* column : framing->children) {
    if (column->rect.width < kLeastFramedColumnWidth) return;
  }
  framing->framesColumns = 1;
}

// Moves a paragraph of text (a table keeps its place) left by flow::kPrintedGlyphInset, its
// width kept: its first glyphs print where the PDF has them.
void MoveToPrintedGlyphs(CTextLine& paragraph) {
  if (paragraph.children.size() == 1 && nsPDFData::AsTable(paragraph.children.front()) != nullptr)
    return;
  paragraph.leftIndent -= flow::kPrintedGlyphInset;
  paragraph.rightIndent += flow::kPrintedGlyphInset;
}

struct ColumnResult {
  float right = 0;
  float bottom = 0;
};

ColumnResult LayoutColumn(PageState& s, CTextLine* column, bool firstColumn, bool lastColumn,
                          float rightLimit, float splitBottom, float blockBottom, bool multiColumn,
                          bool ownMargins, float& minTop) {
  float leftRef = firstColumn && !ownMargins ? 0 : column->rect.x;
  ColumnResult result{leftRef, s.pageBottom};
  float paragraphBottom = s.pageBottom;
  float pageHeight = s.page->rect.height;
  SplitParagraphs(s.page->arena, s.callback, column, rightLimit, splitBottom, s.fonts);
  const TextReach span = ColumnTextReach(*column);

  auto& children = column->children;
  std::vector<CTextLine*> aligned;
  for (CTextBase* child : children) {
    if (IsParagraph(child)) aligned.push_back(static_cast<CTextLine*>(child));
  }
  AlignColumnParagraphs(aligned, span);
  // The last column's foot is where the page cuts a paragraph that goes on past it; a foot of
  // an earlier column joins the next column's head instead, when the paragraph goes on there.
  if (s.target == FlowTarget::kWord && lastColumn) {
    if (!aligned.empty() && aligned.back() == children.back()) JustifyFullFootLine(aligned, span);
    MarkJustifiedFootLine(*column);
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
    // A one-line paragraph reports the column's whole room; a column set in its own frame is
    // as wide as its text.
    float right = box.rightEdge;
    if (ownMargins && paragraph->children.size() == 1)
      right = std::min(right, RightOf(paragraph->children.front()->rect));
    result.right = std::max(result.right, right);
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

  float slack = lastColumn && !ownMargins ? 0 : rightLimit - result.right;
  const float justifiedEdge =
      JustifiedEdge(paragraphs, s.callback, JustifiedFrameInset(s.target, multiColumn));
  for (CTextLine* paragraph : paragraphs) {
    if (multiColumn) {
      paragraph->rightIndent -= slack;
    } else if (paragraph->rightIndent < 0) {
      paragraph->rightIndent = 0;
    }
    if (paragraph->children.size() == 1) paragraph->rightIndent = 0;
    SetAlignedIndents(*paragraph, span, leftRef, rightLimit - slack, justifiedEdge);
    if (s.target == FlowTarget::kWord) MoveToPrintedGlyphs(*paragraph);
  }

  column->rect.x = leftRef;
  column->rect.width =
      lastColumn && !ownMargins ? s.page->rect.width - leftRef : result.right - leftRef;
  column->rect.height = result.bottom - column->rect.y;
  return result;
}

void LayoutBlock(PageState& s, nsPDFData::NodeList::iterator blockIt, const CTextBase* nextBlock) {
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
                                  multiColumn, block->framesColumns != 0, minTop);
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

// The most space before (points) the first paragraph of a later column may have and still be
// the rest of the paragraph ending the column before: after a column break the text starts at the
// section's top, with no room for any space before it.
constexpr float kLevelColumnTop = 2;

// The paragraph's last line before the column break; null when it has none with words.
CTextLine* LineBeforeBreak(CTextLine& paragraph) {
  CTextLine* before = nullptr;
  for (CTextBase* child : paragraph.children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (line == nullptr) continue;
    if (line->opensNextColumn) break;
    before = line;
  }
  return before != nullptr && !before->words.empty() ? before : nullptr;
}

// The words on both sides of the column break stay apart for readers that take the text out of
// the paragraph: the word before the break keeps a blank after it, which hangs at the line's end.
void KeepBlankBeforeBreak(CTextLine& paragraph) {
  CTextLine* before = LineBeforeBreak(paragraph);
  if (before == nullptr) return;
  CTextWord* last = nsPDFData::AsWord(before->words.back());
  if (last != nullptr && last->spacesAfter == 0) last->spacesAfter = 1;
}

// A justified paragraph's part whose indent was set from its column's justified edge: one of
// several lines; a single line takes no right indent whatever room its column has.
bool HasJustifiedIndent(const CTextLine& paragraph) {
  return paragraph.alignment == nsPDFData::kAlignJustify && paragraph.children.size() > 1;
}

// A justified paragraph joined across a column break keeps the room of both its parts: each
// column's frame counts the indent from its own right side, and the line before the break,
// its column's last until the join, needs room for its text. That line is fitted already (its
// letter spacing and blanks take it to the PDF's width) and a line break ends it, so the end
// of its painted text is all it needs. A part that was a single line brings no indent of its
// own: taking its zero would give the other part's lines the column's whole width, and their
// words would wrap where the PDF did not wrap them.
void KeepRoomAcrossBreak(CTextLine& ending, bool endingIndented, const CTextLine& column,
                         float goingRightIndent) {
  float indent = endingIndented ? std::min(ending.rightIndent, goingRightIndent) : goingRightIndent;
  if (CTextLine* before = LineBeforeBreak(ending)) {
    const float edge = JustifiedLineEdge(*before, nullptr);
    if (edge > 0) indent = std::min(indent, std::max(0.0f, RightOf(column.rect) - edge));
  }
  ending.rightIndent = indent;
}

// Joins the paragraphs that run on from the foot of a column into the top of the next one; the
// join keeps both pieces' lines as they were fitted, and the justification of either.
void JoinAcrossColumnBreaks(CTextLine* block) {
  std::vector<CTextLine*> columns;
  for (CTextBase* c : block->children) columns.push_back(static_cast<CTextLine*>(c));
  for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
    auto& next = columns[i + 1]->children;
    if (columns[i]->children.empty() || next.empty() || !IsParagraph(next.front())) continue;
    auto* ending = nsPDFData::AsLine(columns[i]->children.back());
    const auto* going = static_cast<const CTextLine*>(next.front());
    if (going->spaceBefore > kLevelColumnTop) continue;
    const nsPDFData::ParagraphAlignment goingAlignment = going->alignment;
    const float goingRightIndent = going->rightIndent;
    const bool endingIndented = ending != nullptr && HasJustifiedIndent(*ending);
    JoinParagraphsAcrossColumns({columns[i], columns[i + 1]});
    if (ending == nullptr || !nsPDFData::ColumnEndsInsideParagraph(*columns[i])) continue;
    if (goingAlignment == nsPDFData::kAlignJustify) {
      // A foot read left (a single line shows no alignment of its own) was counted with the
      // blanks its stretched gaps hold; justified, it ends with a break and the reader widens
      // single blanks to the frame, where the wider count could wrap its last word.
      ending->alignment = nsPDFData::kAlignJustify;
      KeepSingleBlanks(*ending);
      KeepRoomAcrossBreak(*ending, endingIndented, *columns[i], goingRightIndent);
    }
    KeepBlankBeforeBreak(*ending);
  }
}

// The page's other paragraphs count their indents (and tab stops) from the page margins that the
// framing block gives.
void ShiftIndentsToFrame(CTextPage* page, const CTextLine& framing) {
  const nsPDFData::ColumnFrameMargins margins =
      nsPDFData::FrameMarginsOf(framing, page->rect.width);
  for (CTextBase* b : page->blocks) {
    if (b == &framing || b->kind != nsPDFData::kTextBlock) continue;
    for (CTextBase* c : static_cast<CTextLine*>(b)->children) {
      auto* column = nsPDFData::AsLine(c);
      if (column == nullptr) continue;
      for (CTextBase* p : column->children) {
        if (!IsParagraph(p) || nsPDFData::AsTable(p) != nullptr) continue;
        auto* paragraph = static_cast<CTextLine*>(p);
        paragraph->leftIndent -= margins.left;
        paragraph->rightIndent -= margins.right;
        for (CTextBase* l : paragraph->children) {
          auto* line = nsPDFData::AsLine(l);
          if (line == nullptr || nsPDFData::AsTable(l) != nullptr) continue;
          for (CTextBase* w : line->words) {
            auto* word = nsPDFData::AsWord(w);
            if (word != nullptr && word->spacesAfter < 0) word->tabPosition -= margins.left;
          }
        }
      }
    }
  }
}

void FitLines(PageState& s) {
  for (CTextBase* b : s.page->blocks) {
    if (b->kind != nsPDFData::kTextBlock) continue;
    for (CTextBase* c : static_cast<CTextLine*>(b)->children) {
      auto* column = static_cast<CTextLine*>(c);
      for (CTextBase* p : column->children) {
        if (!IsParagraph(p)) continue;
        FitParagraphLines(s.page->arena, static_cast<CTextLine*>(p), column->rect.x, 0, s.fonts,
                          s.callback, s.target, std::nullopt);
      }
    }
  }
}

}  // namespace

void LayoutFlowSpacing(CTextPage* page, FlowTarget target) {
  if (target == FlowTarget::kWord) {
    MarkFramingBlock(page);
    LiftTextAboveColumns(page);
  }
  PageState s{page, page->measureCallback, {}, target, 0, 0, SpacerBudget(page->arena)};
  MarkPairKerning(*page, s.callback);
  // Spacers inserted on the way are not visited.
  std::vector<nsPDFData::NodeList::iterator> blocks;
  for (auto it = page->blocks.begin(); it != page->blocks.end(); ++it) {
    if ((*it)->kind == nsPDFData::kTextBlock) blocks.push_back(it);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const CTextBase* next = i + 1 < blocks.size() ? *blocks[i + 1] : nullptr;
    LayoutBlock(s, blocks[i], next);
  }
  FitLines(s);
  for (CTextBase* b : page->blocks) {
    CTextLine* block = nsPDFData::AsLine(b);
    if (block == nullptr || !block->framesColumns) continue;
    JoinAcrossColumnBreaks(block);
    ShiftIndentsToFrame(page, *block);
    break;
  }
  for (CFloatItem* item : page->floatItems)
    LayoutFloatingItem(page->arena, item, s.fonts, target, s.callback, s.spacers);
}
