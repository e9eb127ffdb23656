// Plain-text paragraphs: each column is split as the Word flow's spacing pass splits it, with the
// next column's left edge (or the page's right edge) as the column's right limit and the next
// block's top (or the page's foot) as its bottom. A word processor keeps the lines of a paragraph
// where they stand; plain text joins them into one line, so a paragraph is cut further after any
// line that did not wrap: one that left room, up to the column's right edge (for a page's single
// column, the widest line of the page's single columns), for a blank and the next line's first
// word; a paragraph set on a narrower measure of its own (a block quotation) by its own widest
// line. A step in size between two lines (a page's header over a title set close below it) cuts
// too: a word processor shows the step, a line of plain text would hide it; so does a leader
// (the entries of contents and indexes, which reach the column's edge with their page numbers,
// each stand alone). A paragraph that goes on at the top of the next column is one paragraph.
// The columns of right-to-left text read from the right one.
#include "layout/flow/text_paragraphs.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "layout/flow/column_continuation.h"
#include "layout/flow/flow_units.h"
#include "layout/flow/font_sizes.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/mirrored_lines.h"
#include "layout/flow/paragraph_split.h"
#include "model/run_joining.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// A blank is taken as this share of the next word's size when telling whether it would fit...
constexpr float kBlankShareOfSize = 0.25f;
// ...and the room must exceed word and blank by this many ems more: the widest line seen may end
// short of the true margin, and a line that ends near the margin is better kept in its paragraph.
constexpr float kRoomSlackEms = 1.0f;

// Neighbouring lines whose main sizes differ by more than this share of the smaller are set in
// different steps of size; a paragraph's lines, whatever words they raise or lower, share one.
constexpr float kSizeStepShare = 0.2f;

bool SizeSteps(const CTextLine* line, const CTextLine* next) {
  const int size = DominantFontSize(line);
  const int nextSize = DominantFontSize(next);
  if (size <= 0 || nextSize <= 0) return false;
  return static_cast<float>(std::abs(size - nextSize)) >
         kSizeStepShare * static_cast<float>(std::min(size, nextSize));
}

const CTextWord* FirstWordOf(const CTextLine* line) {
  for (const CTextBase* item : line->words) {
    if (const CTextWord* word = nsPDFData::AsWord(item)) return word;
  }
  return nullptr;
}

// The rightmost end of the column's lines, whether they stand in the column or in its
// paragraphs.
float ColumnRight(const CTextLine* column) {
  float right = 0;
  for (const CTextBase* child : column->children) {
    const CTextLine* node = nsPDFData::AsLine(child);
    if (node == nullptr || nsPDFData::AsTable(child) != nullptr) continue;
    if (node->kind == nsPDFData::kTextLine) {
      right = std::max(right, RightOf(node->rect));
      continue;
    }
    for (const CTextBase* line : node->children) right = std::max(right, RightOf(line->rect));
  }
  return right;
}

// `next`'s first word, after a blank, would have fitted at the end of `line`. A line that ends
// in a word broken by its end (a hyphen after a letter, the word going on in lower case below)
// wrapped, whatever room it left.
bool LineLeftRoom(const CTextLine* line, const CTextLine* next, float columnRight) {
  const CTextWord* word = FirstWordOf(next);
  if (word == nullptr || line->words.empty() || nsPDFData::EndsInBrokenWord(*line, next))
    return false;
  const float needed = (kBlankShareOfSize + kRoomSlackEms) * word->format.size + word->rect.width;
  return RightOf(line->rect) + needed < columnRight;
}

// A paragraph set on a narrower measure of its own (a block quotation indented on both sides)
// wraps at its own right edge, not the column's: it shows that edge when its widest line spans at
// least this share of the column...
constexpr float kOwnMeasureShare = 0.6f;
// ...and at least this many ems of its text (the rows of a narrow table column are no measure)...
constexpr float kOwnMeasureEms = 15;
// ...and at least this many of its lines wrapped there, the next line's first word not fitting
// before it, or one of them broke a word there. Two lines of a list that end together by chance
// (terms and their descriptions) make no measure; a block of short lines, such as an address,
// spans too little of the column. A word is broken only where the measure ends (a footnote's
// three lines, the first two full and one of them hyphenated, show it).
constexpr std::size_t kOwnMeasureLines = 3;

bool BreaksAWord(const std::vector<CTextLine*>& lines) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (nsPDFData::EndsInBrokenWord(*lines[i], lines[i + 1])) return true;
  }
  return false;
}

// The right edge the paragraph's lines wrapped at: its own measure's when it shows one narrower
// than the column (from `columnLeft` to `columnRight`), else the column's.
float WrapRight(const std::vector<CTextLine*>& lines, float columnLeft, float columnRight) {
  const bool broken = BreaksAWord(lines);
  if (lines.size() <= kOwnMeasureLines && !broken) return columnRight;
  float left = lines.front()->rect.x;
  float own = 0;
  for (const CTextLine* line : lines) {
    left = std::min(left, line->rect.x);
    own = std::max(own, RightOf(line->rect));
  }
  const CTextWord* first = FirstWordOf(lines.front());
  const float ems =
      first != nullptr && first->format.size > 0 ? (own - left) / first->format.size : 0;
  if (!(own < columnRight) || own - left < kOwnMeasureShare * (columnRight - columnLeft) ||
      ems < kOwnMeasureEms)
    return columnRight;
  if (broken) return own;
  std::size_t wrapped = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    wrapped += !LineLeftRoom(lines[i], lines[i + 1], own);
  return wrapped >= kOwnMeasureLines ? own : columnRight;
}

// Whether plain text ends a paragraph after `line`: it left room for the next line's first word
// before `wrapRight`, the next line is set in another size, or either holds a leader.
bool EndsHere(const CTextLine* line, const CTextLine* next, float wrapRight) {
  return LineLeftRoom(line, next, wrapRight) || SizeSteps(line, next) || HasLeaderRun(*line) ||
         HasLeaderRun(*next);
}

// Cuts the column's paragraphs wherever plain text ends one.
void CutAtUnwrappedLines(nsPDFData::NodeArena& arena, CTextLine* column, float right) {
  nsPDFData::NodeList result;
  for (CTextBase* child : column->children) {
    CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr || paragraph->kind != nsPDFData::kTextFormattedParagraph ||
        paragraph->children.size() < 2) {
      result.push_back(child);
      continue;
    }
    std::vector<CTextLine*> lines;
    for (CTextBase* node : paragraph->children) {
      CTextLine* line = nsPDFData::AsLine(node);
      if (line == nullptr || line->kind != nsPDFData::kTextLine) {
        lines.clear();
        break;
      }
      lines.push_back(line);
    }
    if (lines.empty()) {  // a paragraph holding a table stays as it is
      result.push_back(child);
      continue;
    }
    const float wrapRight = WrapRight(lines, column->rect.x, right);
    CTextLine* current = paragraph;
    current->children.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      current->children.push_back(lines[i]);
      if (i + 1 < lines.size() && EndsHere(lines[i], lines[i + 1], wrapRight)) {
        RecomputeBounds(current);
        result.push_back(current);
        current = NewFormattedParagraph(arena);
      }
    }
    RecomputeBounds(current);
    result.push_back(current);
  }
  column->children.swap(result);
}

}  // namespace

void SplitPlainTextParagraphs(CTextPage* page) {
  if (page == nullptr) return;
  MismatchFonts fonts;
  // A block of one column reaches as far right as the page's text does: the widest line of all
  // such blocks. The columns of a block of several end at their own widest line.
  float textRight = 0;
  for (CTextBase* b : page->blocks) {
    const CTextLine* block = nsPDFData::AsLine(b);
    if (block == nullptr || block->kind != nsPDFData::kTextBlock || block->children.size() != 1)
      continue;
    if (const CTextLine* column = nsPDFData::AsLine(block->children.front()))
      textRight = std::max(textRight, ColumnRight(column));
  }
  for (auto bi = page->blocks.begin(); bi != page->blocks.end(); ++bi) {
    auto* block = nsPDFData::AsLine(*bi);
    if (block == nullptr || block->kind != nsPDFData::kTextBlock) continue;
    const auto next = std::next(bi);
    const float bottom =
        next != page->blocks.end() ? (*next)->rect.y : page->rect.height - flow::kPageBottomMargin;
    std::vector<CTextLine*> columns;
    for (CTextBase* c : block->children) {
      if (CTextLine* column = nsPDFData::AsLine(c)) columns.push_back(column);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const float right = i + 1 < columns.size() ? columns[i + 1]->rect.x : page->rect.width;
      SplitParagraphs(page->arena, page->measureCallback, columns[i], right, bottom, fonts);
      const float columnRight = columns.size() == 1 ? std::max(textRight, ColumnRight(columns[i]))
                                                    : ColumnRight(columns[i]);
      CutAtUnwrappedLines(page->arena, columns[i], columnRight);
    }
    if (columns.size() > 1 && BlockReadsRightToLeft(*block)) {
      // Right-to-left columns read from the right one; a paragraph is not followed across them.
      block->children.reverse();
      continue;
    }
    JoinParagraphsAcrossColumns(columns);
  }
}
