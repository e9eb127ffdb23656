// Paragraph formatting: a word processor places lines by a line rule and spacing of its own,
// measured in the output fonts. For each paragraph the rule and spacing are chosen so its lines
// land where the PDF has them: a single line keeps its box where the font needs about its
// height, several lines take a multiple of their measured heights from their pitch, and the
// first and last boxes grow into the gaps around the paragraph.
#include "layout/flow/paragraph_format.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "layout/flow/cell_alignment.h"
#include "layout/flow/flow_measure.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/justified_room.h"
#include "layout/flow/line_fitting.h"
#include "layout/flow/line_grid.h"
#include "layout/flow/list_markers.h"
#include "layout/flow/mirrored_lines.h"
#include "layout/flow/paragraph_split.h"
#include "model/run_joining.h"

using flow::kHeightMatch;
using flow::kLinePitchPerSize;
using flow::kPageBottomMargin;
using flow::kSingleSpacing;
using flow::SafeRatio;
using nsPDFData::CLogicTable;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

namespace {

// A line needs about this many times its largest font size...
constexpr float kLineHeightPerSize = 1.3f;
// ...and never less than this share of the height its text measures.
constexpr float kLeastLineShare = 0.7f;
// In Word-like documents a line may grow upward only while the gap below holds a twelfth of
// what it lacks (the rest grows below); on slides it grows half up, half down.
constexpr float kWordRoomBelowDivisor = 12;
// Least room a paragraph keeps past its widest line, where no next word comes near.
constexpr float kLineEndRoom = 1.5f;
// A reader rounds each run's width to its own units: a line of many runs ends about this much
// further right than measured (points).
constexpr float kReaderOverrun = 0.3f;
// A table reaching past the page's foot takes the excess from its last row, but never more
// than this share of that row, so the row keeps room for its text.
constexpr float kMostLastRowCut = 0.5f;

struct Spacing {
  nsPDFData::LineRule rule = nsPDFData::kLineRuleSingle;
  float value = kSingleSpacing;
};

Spacing Multiple(float factor) { return {nsPDFData::kLineRuleMultiple, kSingleSpacing * factor}; }

// The multiple a reader sets as the factor: whole percents in Word-like documents, 240ths on
// slides.
float ReadableMultiple(float factor, FlowTarget target) {
  return target == FlowTarget::kWord ? flow::WholePercentMultiple(factor)
                                     : flow::TruncTo240th(factor);
}

// Lines whose text starts with a CJK character. Their faces differ most between the readers of
// Word-like documents (a stand-in CJK face may be a third taller than the face measured here),
// and spacing by a multiple of the face's own height would carry that difference into every
// line and push the page's last lines onto a page of their own.
bool AllLinesCjk(const std::vector<CTextLine*>& lines) {
  return std::all_of(lines.begin(), lines.end(),
                     [](const CTextLine* line) { return IsCjkChar(FirstCharOf(line)); });
}

// Exact spacing that puts `count` lines from `top` to `bottom`, as the other rules would; the
// bottom moves up to what the rounded spacing gives.
Spacing ExactPitch(float top, float& bottom, std::size_t count) {
  const float n = static_cast<float>(count);
  const float pitch = flow::TruncTo20th((bottom - top) / n);
  bottom = top + pitch * n;
  return {nsPDFData::kLineRuleExact, pitch};
}

// A table whose rows run past the page's foot (less the room kept there for text) gives the
// excess up from its last row: the output page has no room beyond its edge.
void KeepTableAbovePageFoot(CLogicTable* table, float pageHeight) {
  auto& rows = table->rowBounds;
  if (pageHeight <= 0 || rows.size() < 2) return;
  const float bottom = std::max(BottomOf(table->rect), rows.back());
  const float excess = bottom + table->ruleWidth - (pageHeight - kPageBottomMargin);
  if (!(excess > 0)) return;
  const float cut = std::min(excess, kMostLastRowCut * (rows.back() - rows[rows.size() - 2]));
  if (!(cut > 0)) return;
  rows.back() -= cut;
  table->rect.height = std::min(table->rect.height, rows.back() - table->rect.y);
}

// One line: keep its box where the output font needs about its height.
Spacing FormatOneLine(CTextLine* line, float previousBottom, float nextTop, float pageHeight,
                      FlowTarget target, TextMeasureCallback callback, float& bottom) {
  const bool wordMode = target == FlowTarget::kWord;
  float h = MeasureLineHeight(line, callback);
  line->measuredHeight = h;
  RectF& r = line->rect;
  if (pageHeight > 0 && BottomOf(r) > pageHeight - kPageBottomMargin) {
    r.height = pageHeight - kPageBottomMargin - r.y;
    nextTop = pageHeight - kPageBottomMargin;
  }
  if (BottomOf(r) > nextTop) r.height = nextTop - r.y;
  if (!(h > 0) || std::fabs(r.height - h) < kHeightMatch) {
    bottom = r.y + (h > 0 ? h : r.height);
    return {};
  }
  float l = std::clamp(kLineHeightPerSize * line->maxFontSize, kLeastLineShare * h, h);
  float need = l - r.height;
  float above = r.y - previousBottom;
  float below = nextTop - BottomOf(r);
  if (FirstWordFont(line) == u"Symbol") {
    float exact = flow::TruncTo20th(r.height);
    bottom = r.y + exact;
    return {nsPDFData::kLineRuleExact, exact};
  }
  float factor;
  const float rise = wordMode ? LineRiseShare(line, callback, 1 / flow::kWordRiseDivisor)
                              : 1 / flow::kSlideRiseDivisor;
  float d2 = wordMode ? kWordRoomBelowDivisor : flow::kSlideRiseDivisor;
  if (need < 0) {
    factor = r.height / h;
  } else if (need * rise < above && need / d2 < below) {
    factor = l / h;
    r.y -= need * rise;
  } else if (l < nextTop - previousBottom) {
    r.y = std::max(previousBottom, BottomOf(r) - l);
    factor = l / h;
  } else {
    r.y = previousBottom;
    factor = (nextTop - previousBottom) / h;
  }
  factor = ReadableMultiple(factor, target);
  r.height = h * factor;
  bottom = BottomOf(r);
  return Multiple(factor);
}

// The right edge a paragraph of several lines is set to. Every line must fit, its ending blank
// too (the fitting ends a line that more text follows with one), with some room past the widest
// line's text. But no line's following word may come up into it: where the first place a next
// line's first word would end (after the blank) is near, the edge lies midway between the widest
// text and that place, moved by what the reader adds to both.
float ParagraphRightEdge(const std::vector<CTextLine*>& lines, float rightLimit,
                         TextMeasureCallback callback) {
  float widest = 0;
  float widestWithBlank = 0;
  float firstWrap = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    CTextLine* line = lines[i];
    float end = std::min(RightOf(line->rect), rightLimit);
    widest = std::max(widest, end);
    if (i + 1 < lines.size() &&
        !nsPDFData::LinesRunOnUnspaced(LastCharOf(line), FirstCharOf(lines[i + 1]))) {
      if (auto* w = LastWord(line)) end += MeasureSpace(w, callback).width;
      if (auto* next = FirstWord(lines[i + 1]))
        firstWrap = std::min(firstWrap, end + MeasureWord(next, callback).width);
      end = std::min(end, rightLimit);
    }
    line->rect.width = end - line->rect.x;
    widestWithBlank = std::max(widestWithBlank, end);
  }
  const float roomy = std::max(widest + kLineEndRoom, widestWithBlank);
  const float edge = std::min(roomy, (widest + firstWrap) / 2 + kReaderOverrun);
  return std::min(std::max(edge, widest), rightLimit);
}

// Two or more lines: spacing from their pitch, the first and last boxes grown into the gaps.
Spacing FormatLines(CTextLine* paragraph, const std::vector<CTextLine*>& lines,
                    float previousBottom, float rightLimit, float nextTop, float pageHeight,
                    FlowTarget target, TextMeasureCallback callback, float& bottom,
                    float& rightEdge) {
  std::vector<float> h;
  float sum = 0;
  float ratioMax = 0;
  float minX = rightLimit;
  for (CTextLine* line : lines) {
    float hi = MeasureLineHeight(line, callback);
    h.push_back(hi);
    sum += hi;
    ratioMax = std::max(
        ratioMax, std::max(SafeRatio(kLinePitchPerSize * line->maxFontSize, hi), kLeastLineShare));
    minX = std::min(minX, line->rect.x);
  }
  if (pageHeight > 0 && pageHeight - kPageBottomMargin < nextTop)
    nextTop = pageHeight - kPageBottomMargin;
  CTextLine* first = lines.front();
  if (target == FlowTarget::kWord) {
    first->rect.y -= GridRoundingBelowFirstLine(lines, h);
  }
  CTextLine* second = lines[1];
  CTextLine* last = lines.back();
  CTextLine* beforeLast = lines[lines.size() - 2];
  float span = BottomOf(last->rect) - first->rect.y;
  // Where the reader is known to set the text lower in its line than the PDF's glyph box has it,
  // the boxes are shorter than the lines the reader sets: the pitch counts the last line at its
  // measured height, and the first box rises by the share of its extra height above the text.
  const float riseShare = target == FlowTarget::kWord ? LineRiseShare(first, callback, -1) : -1;
  const float lastExcess = h.back() - last->rect.height;
  float pitch = SafeRatio(riseShare >= 0 && lastExcess > 0 ? span + lastExcess : span, sum);
  float spaceAbove = first->rect.y - previousBottom;
  float top;
  float bottomGrow;
  if (ratioMax <= pitch) {
    float gap12 = second->rect.y - BottomOf(first->rect);
    top = gap12 * SafeRatio(first->rect.height, first->rect.height + second->rect.height);
    float gapLast = last->rect.y - BottomOf(beforeLast->rect);
    float extra =
        top + gapLast * SafeRatio(last->rect.height, beforeLast->rect.height + last->rect.height);
    if (h.front() <= first->rect.height) top = 0;
    if (target == FlowTarget::kWord) {
      const float excess = h.front() - first->rect.height;
      top = riseShare >= 0 && excess > 0 ? excess * riseShare
                                         : std::min(top, excess / flow::kWordRiseDivisor);
    }
    top = std::min(top, spaceAbove);
    bottomGrow = std::min(extra - top, nextTop - BottomOf(last->rect));
  } else {
    float need = sum * ratioMax - span;
    top = need / 2 <= spaceAbove ? need / 2 : spaceAbove;
    bottomGrow = std::min(need - top, nextTop - BottomOf(last->rect));
  }
  first->rect.y -= top;
  first->rect.height += top;
  last->rect.height += bottomGrow;
  float span2 = BottomOf(last->rect) - first->rect.y;
  Spacing spacing;
  if (span2 - sum > 0 && span2 - sum < kHeightMatch * static_cast<float>(lines.size())) {
    bottom = first->rect.y + sum;
  } else {
    float factor = ReadableMultiple(SafeRatio(span2, sum), target);
    bottom = first->rect.y;
    for (float hi : h)
      bottom += target == FlowTarget::kWord ? flow::MultipleLineHeight(hi, factor) : factor * hi;
    spacing = Multiple(factor);
  }

  paragraph->leftIndent = minX;  // made relative by the caller
  rightEdge = ParagraphRightEdge(lines, rightLimit, callback);
  paragraph->firstLineIndent = first->rect.x - second->rect.x;
  paragraph->frameRect.x = minX;
  paragraph->frameRect.y = first->rect.y;
  paragraph->frameRect.width = rightEdge - minX;
  paragraph->frameRect.height = BottomOf(last->rect) - first->rect.y;
  return spacing;
}

}  // namespace

float FormatParagraph(CTextLine* paragraph, NodeList& column, NodeList::iterator node,
                      float leftRef, float previousBottom, float rightLimit, float nextTop,
                      ParagraphBox& out, float pageHeight, MismatchFonts& fonts, FlowTarget target,
                      TextMeasureCallback callback, SpacerBudget& budget) {
  bool firstInContainer = node == column.begin();
  if (paragraph->children.empty()) {
    out.rightEdge = rightLimit;
    out.bottom = previousBottom;
    return paragraph->rect.y;
  }
  Spacing spacing;
  if (paragraph->children.size() == 1) {
    CTextBase* child = paragraph->children.front();
    if (auto* table = nsPDFData::AsTable(child)) {
      if (!firstInContainer) {
        float r = SetSpaceBefore(paragraph, column, previousBottom, node, budget);
        table->rect.y -= r;
        table->rect.height += r;
      }
      KeepTableAbovePageFoot(table, pageHeight);
      spacing = {nsPDFData::kLineRuleExact, table->rect.height};
      out.bottom = LayoutTableCells(table, fonts, target, callback, budget);
    } else {
      auto* line = static_cast<CTextLine*>(child);
      spacing =
          FormatOneLine(line, previousBottom, nextTop, pageHeight, target, callback, out.bottom);
      if (target == FlowTarget::kWord && spacing.rule != nsPDFData::kLineRuleExact &&
          AllLinesCjk({line}))
        spacing = ExactPitch(line->rect.y, out.bottom, 1);
      if (!firstInContainer)
        out.bottom -= SetSpaceBefore(paragraph, column, previousBottom, node, budget);
      paragraph->frameRect = line->rect;
    }
    paragraph->leftIndent = child->rect.x - leftRef;
    out.rightEdge = rightLimit;
    if (RightOf(child->rect) > rightLimit) child->rect.width = rightLimit - child->rect.x;
    paragraph->rightIndent = 0;
  } else {
    std::vector<CTextLine*> lines;
    for (CTextBase* child : paragraph->children) lines.push_back(static_cast<CTextLine*>(child));
    spacing = FormatLines(paragraph, lines, previousBottom, rightLimit, nextTop, pageHeight, target,
                          callback, out.bottom, out.rightEdge);
    if (target == FlowTarget::kWord && AllLinesCjk(lines))
      spacing = ExactPitch(lines.front()->rect.y, out.bottom, lines.size());
    if (!firstInContainer)
      out.bottom -= SetSpaceBefore(paragraph, column, previousBottom, node, budget);
    paragraph->leftIndent -= leftRef;
    // A first line further left than the second hangs out of the paragraph's left edge, where
    // left-to-right lines start. Right-to-left lines start on the right: a short last line
    // further right than the first tells of no edge on the left, where their lines end.
    if (paragraph->firstLineIndent < 0 && DirectionOfLines(lines) != LineDirection::kRightToLeft)
      paragraph->leftIndent -= paragraph->firstLineIndent;
    paragraph->rightIndent = rightLimit - out.rightEdge;
  }
  paragraph->lineRule = spacing.rule;
  paragraph->lineSpacing = spacing.value;
  return paragraph->children.front()->rect.y;
}

float LayoutTableCells(CLogicTable* table, MismatchFonts& fonts, FlowTarget target,
                       TextMeasureCallback callback, SpacerBudget& budget) {
  auto bound = [](const std::vector<float>& bounds, int index) {
    if (bounds.empty()) return 0.0f;
    return bounds[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(bounds.size()) - 1))];
  };
  const float margin = CellTextMargin(*table);
  // A word processor sets a cell's text from the cell's own boundary as its stated indent gives
  // it, which is half the table's leading border right of where it draws the boundary (see
  // CLogicTable::LeadingBorderWidth), whatever the cell's own border: the text is laid out from
  // there. Other readers set it inside the cell's left border.
  const bool wordCells = target == FlowTarget::kWord;
  const float wordShift = wordCells ? table->LeadingBorderWidth() / 2 : 0.0f;
  std::vector<CTextLine*> formatted;  // each cell's paragraphs but spacers, in room kept for all
  for (const auto& cell : table->cells) {
    auto* content = cell ? nsPDFData::AsLine(cell->content) : nullptr;
    if (!content || content->children.empty()) continue;
    float leftSide = cell->borders.widths[kSideLeft];
    float rightSide = cell->borders.widths[kSideRight];
    float left = bound(table->colBounds, cell->firstCol - 1) + (wordCells ? wordShift : leftSide);
    float top = bound(table->rowBounds, cell->firstRow - 1) + cell->borders.widths[kSideTop];
    // ... and ends its text half the cell's right border short of where it draws the boundary.
    float right = bound(table->colBounds, cell->lastCol) - (wordCells ? rightSide / 2 : 0.0f);
    float bottom = bound(table->rowBounds, cell->lastRow);
    SplitParagraphs(budget.arena(), callback, content, RightOf(content->rect), bottom, fonts);

    float previousBottom = top;
    auto& paragraphs = content->children;
    // Cell paragraphs are aligned between the cell's sides as body paragraphs are in a column.
    const TextReach span = CellTextReach(left, right, margin);
    for (CTextBase* p : paragraphs) {
      auto* paragraph = static_cast<CTextLine*>(p);
      if (!paragraph->isSpacer) AlignParagraph(*paragraph, span);
    }
    for (auto it = paragraphs.begin(); it != paragraphs.end(); ++it) {
      auto* paragraph = static_cast<CTextLine*>(*it);
      if (paragraph->isSpacer) continue;
      auto nextIt = std::next(it);
      float nextTop = nextIt != paragraphs.end() ? (*nextIt)->rect.y : bottom;
      bool first = it == paragraphs.begin();
      ParagraphBox box;
      FormatParagraph(paragraph, paragraphs, it, left, previousBottom, right, nextTop, box, -1,
                      fonts, target, callback, budget);
      if (first) box.bottom -= SetSpaceBefore(paragraph, paragraphs, top, it, budget);
      previousBottom = box.bottom;
      paragraph->rightExtent = box.rightEdge;
      if (paragraph->leftIndent > 0) {
        for (CTextBase* child : paragraph->children) {
          for (nsPDFData::CTextWord* w : WordsOf(child)) {
            if (w->spacesAfter == -1) w->tabPosition += paragraph->leftIndent;
          }
        }
      }
    }
    formatted.clear();
    for (CTextBase* p : paragraphs) {
      if (!static_cast<CTextLine*>(p)->isSpacer) formatted.push_back(static_cast<CTextLine*>(p));
    }
    const float justifiedEdge = JustifiedEdge(formatted, callback, 0);
    for (CTextLine* paragraph : formatted) {
      SetAlignedIndents(*paragraph, span, left, right, justifiedEdge);
      // A right-aligned cell paragraph ends where its text ends on the page.
      if (wordCells && paragraph->alignment == nsPDFData::kAlignRight &&
          !paragraph->children.empty())
        paragraph->rightIndent = std::max(0.0f, right - RightOf(paragraph->rect));
    }
    content->frameRect.x = left;
    content->frameRect.y = top;
    content->frameRect.width = right - left;
    content->frameRect.height = bottom - top;

    float extra = leftSide > 0 && rightSide != 0 ? -(leftSide + rightSide) / 2 : 0;
    // The reader sets a cell's text between its indents, short of the cell's right border: a
    // Word cell's `right` already stands that far short of it.
    const float textRight = wordCells ? right : right - rightSide;
    for (CTextBase* p : paragraphs) {
      auto* paragraph = static_cast<CTextLine*>(p);
      if (paragraph->isSpacer) continue;
      const TextReach frame{left + std::max(0.0f, paragraph->leftIndent),
                            textRight - std::max(0.0f, paragraph->rightIndent)};
      FitParagraphLines(budget.arena(), paragraph, paragraph->rect.x, extra, fonts, callback,
                        target, frame);
    }
  }
  return BottomOf(table->rect) + table->ruleWidth;
}
