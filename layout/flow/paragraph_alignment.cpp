// Paragraph alignment read from the lines' edges. Justified: two or more lines, every line but
// the last reaching the column's right edge, the lines after the first sharing a left edge, and
// either several full lines or gaps visibly wider than the last line's (one full line alone could
// be a ragged line that happened to fill the column). Centred: every line's middle at the
// column's middle, one at least clearly inset; list items are neither. Right-aligned: every line
// ending at the column's right edge, one at least clearly inset, and not all starting at one left
// edge. Within a column, a paragraph of one full line also counts as justified when that line
// ends at the edge the column's justified paragraphs share and its text is the size of theirs.
#include "layout/flow/paragraph_alignment.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/bidi_text.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_measure.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/mirrored_lines.h"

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
// A full line ending this close (points) to the furthest full line of the column's justified
// paragraphs reaches their shared edge: a justifying printer sets its lines within a point of
// its frame, a ragged line misses by part of a word.
constexpr float kSharedEdgeBand = 1.5f;
// First words this close in size (points) are set in the same size of text: a larger heading
// that wraps near the edge is no part of the column's justified text.
constexpr float kSameSize = 0.5f;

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

// A paragraph of lines whose letters are mostly right to left.
bool ReadsRightToLeft(const CTextLine& paragraph) {
  std::vector<CTextLine*> lines;
  for (CTextBase* child : paragraph.children) {
    CTextLine* line = nsPDFData::AsLine(child);
    if (line != nullptr && line->kind == nsPDFData::kTextLine) lines.push_back(line);
  }
  return DirectionOfLines(lines) == LineDirection::kRightToLeft;
}

// The mean gap between the line's words; negative for a line of one word.
float MeanGap(const CTextLine* line) {
  const LineWords words = WordsOf(line);
  if (words.size() < 2) return -1;
  float gaps = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    gaps += words[i + 1]->rect.x - RightOf(words[i]->rect);
  }
  return gaps / static_cast<float>(words.size() - 1);
}

// Where a line starts and ends, and the column's reach, as left-to-right lines read them; seen
// in a mirror (x negated) for right-to-left lines, which start on the right.
float LineStart(const CTextLine* line, bool mirrored) {
  return mirrored ? -RightOf(line->rect) : line->rect.x;
}
float LineEnd(const CTextLine* line, bool mirrored) {
  return mirrored ? -line->rect.x : RightOf(line->rect);
}
TextReach Mirrored(TextReach column) { return {-column.right, -column.left}; }

// Every line but the last ends at the column's far edge, the lines after the first start
// together, and the last line stops short (or, with one full line, has narrower gaps).
bool Justified(const std::vector<const CTextLine*>& lines, TextReach column,
               bool mirrored = false) {
  if (lines.size() < 2) return false;
  if (mirrored) column = Mirrored(column);
  const std::size_t full = lines.size() - 1;
  for (std::size_t i = 0; i < full; ++i) {
    if (std::fabs(LineEnd(lines[i], mirrored) - column.right) > kFlushTolerance) return false;
  }
  for (std::size_t i = 2; i < lines.size(); ++i) {
    if (std::fabs(LineStart(lines[i], mirrored) - LineStart(lines[1], mirrored)) > kFlushTolerance)
      return false;
  }
  if (LineEnd(lines.back(), mirrored) > column.right + kFlushTolerance) return false;
  if (full >= kFullLinesAlone) return true;
  const float lastGap = MeanGap(lines.back());
  return lastGap >= 0 && MeanGap(lines.front()) > lastGap + kStretchedGap;
}

// Where the line's painted text ends (its last word's right side, without a closing blank).
float TextEnd(const CTextLine& line) {
  const LineWords words = WordsOf(&line);
  return words.empty() ? RightOf(line.rect) : RightOf(words.back()->rect);
}

float FirstWordSize(const CTextLine& line) {
  const LineWords words = WordsOf(&line);
  return words.empty() ? 0 : words.front()->format.size;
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

namespace {

// The paragraph's lines when their edges can tell its alignment; none when it holds anything but
// lines of words, a table or right-to-left text (whose lines are placed by rules of their own), or
// when the column has no width.
std::vector<const CTextLine*> AlignableLines(const CTextLine& paragraph, TextReach column) {
  std::vector<const CTextLine*> lines = TextLinesOf(paragraph);
  if (lines.size() != paragraph.children.size() || HoldsTable(paragraph) ||
      HoldsRightToLeft(lines) || !(column.right > column.left)) {
    return {};
  }
  return lines;
}

// A list item's lines start at its label and its text: their edges are no alignment's.
bool OpensListItem(const CTextLine& line) { return ListItemTextIndex(line, WordsOf(&line)) != 0; }

// What a column's justified paragraphs share: the end of their furthest full line (0 for none),
// the size of each one's first word and the left edges their lines start at.
struct JustifiedText {
  float edge = 0;
  std::vector<float> sizes;
  std::vector<float> lefts;
};

// The justified text of a column whose paragraphs of several full lines (which show their
// alignment by themselves) are at least half justified; nothing for any other column, whose
// justified paragraphs may be a few among ragged ones.
JustifiedText ColumnJustifiedText(const std::vector<CTextLine*>& paragraphs) {
  JustifiedText text;
  std::size_t longParagraphs = 0;
  std::size_t justified = 0;
  for (const CTextLine* paragraph : paragraphs) {
    const std::vector<const CTextLine*> lines = TextLinesOf(*paragraph);
    if (lines.size() <= kFullLinesAlone) continue;
    ++longParagraphs;
    if (paragraph->alignment != nsPDFData::kAlignJustify) continue;
    ++justified;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      text.edge = std::max(text.edge, TextEnd(*lines[i]));
    }
    text.sizes.push_back(FirstWordSize(*lines.front()));
    for (const CTextLine* line : lines) text.lefts.push_back(line->rect.x);
  }
  if (justified == 0 || 2 * justified < longParagraphs) return {};
  return text;
}

// The line's first word is the size of one of the justified paragraphs' text.
bool InJustifiedSize(const CTextLine& line, const JustifiedText& text) {
  const float size = FirstWordSize(line);
  return std::any_of(text.sizes.begin(), text.sizes.end(),
                     [size](float justified) { return std::fabs(justified - size) <= kSameSize; });
}

// A paragraph read flush right only for starting in from the column's left edge, where the
// column's justified lines start too (a body set in from headings that hang out to the left),
// and whose first line ends at their edge: a full line of that body, no line set flush right.
bool FlushRightOnlyForItsInset(const CTextLine& paragraph, TextReach column,
                               const JustifiedText& text) {
  if (paragraph.alignment != nsPDFData::kAlignRight) return false;
  const std::vector<const CTextLine*> lines = AlignableLines(paragraph, column);
  if (lines.empty() || std::fabs(TextEnd(*lines.front()) - text.edge) > kSharedEdgeBand)
    return false;
  const float left = lines.front()->rect.x;
  return std::any_of(text.lefts.begin(), text.lefts.end(),
                     [left](float x) { return std::fabs(x - left) <= kFlushTolerance; });
}

// A paragraph of one full line and its last, read left by its own lines, whose full line ends at
// the column's justified edge, whose last line stays inside it and whose text is the justified
// text's size.
bool JoinsJustifiedText(const CTextLine& paragraph, TextReach column, const JustifiedText& text) {
  if (paragraph.alignment != nsPDFData::kAlignLeft) return false;
  const std::vector<const CTextLine*> lines = AlignableLines(paragraph, column);
  if (lines.size() != 2 || OpensListItem(*lines.front())) return false;
  if (std::fabs(TextEnd(*lines.front()) - text.edge) > kSharedEdgeBand) return false;
  if (TextEnd(*lines.back()) > text.edge + kSharedEdgeBand) return false;
  return InJustifiedSize(*lines.front(), text);
}

// A single full line, read left, that ends at the column's justified edge in the justified
// text's size and opens no list item.
bool FullLineOfJustifiedText(const CTextLine& paragraph, TextReach column,
                             const JustifiedText& text) {
  if (paragraph.alignment != nsPDFData::kAlignLeft) return false;
  const std::vector<const CTextLine*> lines = AlignableLines(paragraph, column);
  if (lines.size() != 1 || OpensListItem(*lines.front())) return false;
  if (std::fabs(TextEnd(*lines.front()) - text.edge) > kSharedEdgeBand) return false;
  return InJustifiedSize(*lines.front(), text);
}

}  // namespace

void KeepSingleBlanks(CTextLine& paragraph) {
  for (CTextBase* child : paragraph.children) {
    for (CTextWord* word : WordsOf(child)) {
      if (word->spacesAfter > 1) word->spacesAfter = 1;
    }
  }
}

// Right-to-left lines start at the column's right edge: a paragraph of them that is neither
// justified nor centred is set flush right, its last line ending short on the left.
ParagraphAlignment ReadRightToLeftAlignment(const CTextLine& paragraph, TextReach column) {
  const std::vector<const CTextLine*> lines = TextLinesOf(paragraph);
  if (lines.size() != paragraph.children.size() || !(column.right > column.left))
    return nsPDFData::kAlignRight;
  if (Justified(lines, column, true)) return nsPDFData::kAlignJustify;
  if (Centred(lines, column)) return nsPDFData::kAlignCenter;
  return nsPDFData::kAlignRight;
}

ParagraphAlignment ReadParagraphAlignment(const CTextLine& paragraph, TextReach column) {
  if (!HoldsTable(paragraph) && ReadsRightToLeft(paragraph))
    return ReadRightToLeftAlignment(paragraph, column);
  const std::vector<const CTextLine*> lines = AlignableLines(paragraph, column);
  if (lines.empty()) return nsPDFData::kAlignLeft;
  if (Justified(lines, column)) return nsPDFData::kAlignJustify;
  if (OpensListItem(*lines.front())) return nsPDFData::kAlignLeft;
  if (Centred(lines, column)) return nsPDFData::kAlignCenter;
  if (RightAligned(lines, column)) return nsPDFData::kAlignRight;
  return nsPDFData::kAlignLeft;
}

void AlignParagraph(CTextLine& paragraph, TextReach column) {
  paragraph.alignment = ReadParagraphAlignment(paragraph, column);
  if (paragraph.alignment == nsPDFData::kAlignJustify) KeepSingleBlanks(paragraph);
}

void AlignColumnParagraphs(const std::vector<CTextLine*>& paragraphs, TextReach column) {
  for (CTextLine* paragraph : paragraphs) AlignParagraph(*paragraph, column);
  AlignByColumnJustifiedText(paragraphs, column);
}

void AlignByColumnJustifiedText(const std::vector<CTextLine*>& paragraphs, TextReach column) {
  const JustifiedText text = ColumnJustifiedText(paragraphs);
  if (text.sizes.empty()) return;
  for (CTextLine* paragraph : paragraphs) {
    if (FlushRightOnlyForItsInset(*paragraph, column, text))
      paragraph->alignment = nsPDFData::kAlignLeft;
    if (!JoinsJustifiedText(*paragraph, column, text)) continue;
    paragraph->alignment = nsPDFData::kAlignJustify;
    KeepSingleBlanks(*paragraph);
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

void JustifyFullFootLine(const std::vector<CTextLine*>& paragraphs, TextReach column) {
  if (paragraphs.empty()) return;
  CTextLine& last = *paragraphs.back();
  const JustifiedText text = ColumnJustifiedText(paragraphs);
  if (text.sizes.empty() || !FullLineOfJustifiedText(last, column, text)) return;
  last.alignment = nsPDFData::kAlignJustify;
  KeepSingleBlanks(last);
}
