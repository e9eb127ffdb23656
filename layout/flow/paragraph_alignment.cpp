// Paragraph alignment read from the lines' edges. Justified: two or more lines, every line but
// the last reaching the column's right edge, the lines after the first sharing a left edge, and
// either several full lines or gaps visibly wider than the last line's (one full line alone could
// be a ragged line that happened to fill the column). Centred: every line's middle at the
// column's middle, one at least clearly inset; list items are neither. Right-aligned: every line
// ending at the column's right edge, one at least clearly inset, and not all starting at one left
// edge.
#include "layout/flow/paragraph_alignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/bidi_text.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_measure.h"
#include "layout/flow/line_traits.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;
using nsPDFData::ParagraphAlignment;

namespace {

// Line ends this close (points) reach the same edge: a justified printer sets them within a
// fraction of a point, a ragged line misses by part of a word.
constexpr float kFlushTolerance = 2.5f;
// Line middles this close (points) to the column's middle are centred.
constexpr float kCentreTolerance = 2;
// A centred or right-aligned line starts at least this far (points) right of the column's left
// edge; a line that fills the column tells nothing of its alignment.
constexpr float kLeastInset = 12;
// The mean gap of a full line this much (points) wider than the last line's shows a stretched
// line.
constexpr float kStretchedGap = 0.3f;
// At least this many full lines reaching the right edge make a paragraph justified by
// themselves.
constexpr std::size_t kFullLinesAlone = 2;

std::vector<const CTextLine*> TextLinesOf(const CTextLine& paragraph) {
  std::vector<const CTextLine*> lines;
  for (const CTextBase* child : paragraph.children) {
    const CTextLine* line = nsPDFData::AsLine(child);
    if (line == nullptr || line->kind != nsPDFData::kTextLine || line->words.empty()) continue;
    lines.push_back(line);
  }
  return lines;
}

bool HoldsTable(const CTextLine& paragraph) {
  return std::any_of(paragraph.children.begin(), paragraph.children.end(),
                     [](const CTextBase* child) { return IsTable(child); });
}

bool HoldsRightToLeft(const std::vector<const CTextLine*>& lines) {
  for (const CTextLine* line : lines) {
    for (const CTextWord* word : WordsOf(line)) {
      for (char16_t c : word->text) {
        if (IsStrongRightToLeft(c)) return true;
      }
    }
  }
  return false;
}

// The mean gap between the line's words; negative for a line of one word.
float MeanGap(const CTextLine* line) {
  const std::vector<CTextWord*> words = WordsOf(line);
  if (words.size() < 2) return -1;
  float gaps = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    gaps += words[i + 1]->rect.x - RightOf(words[i]->rect);
  }
  return gaps / static_cast<float>(words.size() - 1);
}

bool Justified(const std::vector<const CTextLine*>& lines, TextReach column) {
  if (lines.size() < 2) return false;
  const std::size_t full = lines.size() - 1;
  for (std::size_t i = 0; i < full; ++i) {
    if (std::fabs(RightOf(lines[i]->rect) - column.right) > kFlushTolerance) return false;
  }
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (std::fabs(lines[i]->rect.x - lines[1]->rect.x) > kFlushTolerance) return false;
  }
  if (RightOf(lines.back()->rect) > column.right + kFlushTolerance) return false;
  if (full >= kFullLinesAlone) return true;
  const float lastGap = MeanGap(lines.back());
  return lastGap >= 0 && MeanGap(lines.front()) > lastGap + kStretchedGap;
}

bool Inset(const std::vector<const CTextLine*>& lines, TextReach column) {
  return std::any_of(lines.begin(), lines.end(), [&column](const CTextLine* line) {
    return line->rect.x - column.left > kLeastInset;
  });
}

bool Centred(const std::vector<const CTextLine*>& lines, TextReach column) {
  const float middle = (column.left + column.right) / 2;
  for (const CTextLine* line : lines) {
    if (std::fabs(line->rect.x + line->rect.width / 2 - middle) > kCentreTolerance) return false;
  }
  return Inset(lines, column);
}

bool RightAligned(const std::vector<const CTextLine*>& lines, TextReach column) {
  for (const CTextLine* line : lines) {
    if (std::fabs(RightOf(line->rect) - column.right) > kFlushTolerance) return false;
  }
  const bool oneLeftEdge = std::all_of(lines.begin(), lines.end(), [&lines](const CTextLine* l) {
    return std::fabs(l->rect.x - lines.front()->rect.x) <= kFlushTolerance;
  });
  return Inset(lines, column) && (lines.size() == 1 || !oneLeftEdge);
}

}  // namespace

TextReach ColumnTextReach(const CTextLine& column) {
  bool any = false;
  TextReach span;
  for (const CTextBase* child : column.children) {
    const CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr || paragraph->isSpacer) continue;
    for (const CTextLine* line : TextLinesOf(*paragraph)) {
      span.left = any ? std::min(span.left, line->rect.x) : line->rect.x;
      span.right = any ? std::max(span.right, RightOf(line->rect)) : RightOf(line->rect);
      any = true;
    }
  }
  return span;
}

ParagraphAlignment ReadParagraphAlignment(const CTextLine& paragraph, TextReach column) {
  const std::vector<const CTextLine*> lines = TextLinesOf(paragraph);
  if (lines.empty() || lines.size() != paragraph.children.size() || HoldsTable(paragraph) ||
      HoldsRightToLeft(lines) || !(column.right > column.left)) {
    return nsPDFData::kAlignLeft;
  }
  if (Justified(lines, column)) return nsPDFData::kAlignJustify;
  // A list item's lines start at its label and its text: their edges are no alignment's.
  const CTextLine& first = *lines.front();
  if (ListItemTextIndex(first, WordsOf(&first)) != 0) return nsPDFData::kAlignLeft;
  if (Centred(lines, column)) return nsPDFData::kAlignCenter;
  if (RightAligned(lines, column)) return nsPDFData::kAlignRight;
  return nsPDFData::kAlignLeft;
}

void AlignParagraph(CTextLine& paragraph, TextReach column) {
  paragraph.alignment = ReadParagraphAlignment(paragraph, column);
  if (paragraph.alignment != nsPDFData::kAlignJustify) return;
  for (CTextBase* child : paragraph.children) {
    for (CTextWord* word : WordsOf(child)) {
      if (word->spacesAfter > 1) word->spacesAfter = 1;
    }
  }
}

void SetAlignedIndents(CTextLine& paragraph, TextReach column, float leftRef, float rightRef,
                       float justifiedEdge) {
  switch (paragraph.alignment) {
    case nsPDFData::kAlignCenter:
    case nsPDFData::kAlignRight:
      paragraph.leftIndent = column.left - leftRef;
      paragraph.rightIndent = std::max(0.0f, rightRef - column.right);
      paragraph.firstLineIndent = 0;
      break;
    case nsPDFData::kAlignJustify:
      if (justifiedEdge > 0 && !paragraph.rightToLeft)
        paragraph.rightIndent = std::max(0.0f, rightRef - justifiedEdge);
      break;
    case nsPDFData::kAlignLeft: break;
  }
}
