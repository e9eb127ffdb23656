// A column's last paragraph continues in the next column when the break between them shows no
// paragraph end: the last line is full and the next column's first line is not indented. Both
// signs also hold between two paragraphs that happen to end flush and start flush, so the break
// must also fall inside a sentence (no closing punctuation before it, or a lower-case letter
// after it) before the pieces are joined. A column of short lines (a list, the left half of a
// slide) has no right edge of its own but its longest line, which then looks full: where the
// next column starts above the last line, after a line without a stop and before a word that
// does not start in lower case (a heading, the next list), the column must show its edge, most
// of its lines ending on it as running text's do. A column's last line on one row with the next
// column's first (a label and its text, a table's row read as text) reads on into it, full or
// not; a row of several such columns reads on through all of them. An entry of contents or an
// index, with its leader, never goes on. Footnotes at a column's foot, smaller than its running
// text, stand between a paragraph and its continuation: the paragraph above them is the one that
// goes on.
#include "layout/flow/column_continuation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_traits.h"
#include "layout/flow/list_markers.h"
#include "layout/flow/paragraph_alignment.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// The last line counts as full when the next word, after a blank of this share of its size and
// this many ems of slack, would not have fitted before the column's right end: a justified line
// ends at the edge, a ragged one within about a word of it.
constexpr float kBlankShareOfSize = 0.25f;
constexpr float kFullLineSlackEms = 1.0f;
// A first line starting further than this (points) right of its column's text is indented: the
// start of a paragraph.
constexpr float kFlushTolerance = 4;
// Words differing in size by more than this (points) belong to different paragraphs.
constexpr float kSameSize = 0.6f;
// A column shows its right edge when at least this share of its lines (and two at least) end
// within kEdgeSlack points of its longest one, as the lines of running text do.
constexpr float kEdgeLineShare = 0.5f;
constexpr int kLeastEdgeLines = 2;
constexpr float kEdgeSlack = 2;
// Lines overlapping in height by more than this share of the lower one stand on one row.
constexpr float kSameRowShare = 0.5f;
// Paragraphs set at most this share of the column's running text's size are small print
// (footnotes): a printer sets them a point or two smaller, 8 or 9 points under 10.
constexpr float kSmallPrintShare = 0.9f;

const CTextWord* FirstWord(const CTextLine& line) {
  for (const CTextBase* item : line.words) {
    if (const CTextWord* word = nsPDFData::AsWord(item)) return word;
  }
  return nullptr;
}

const CTextWord* LastWord(const CTextLine& line) {
  for (auto it = line.words.rbegin(); it != line.words.rend(); ++it) {
    if (const CTextWord* word = nsPDFData::AsWord(*it)) return word;
  }
  return nullptr;
}

bool EndsSentence(const WString& text) {
  if (text.empty()) return false;
  switch (text.back()) {
    case u'.':
    case u'!':
    case u'?':
    case u':':
    case u';':
    case u'\u3002':  // ideographic full stop
      return true;
    default: return false;
  }
}

// A question or an exclamation ends its sentence whatever follows: a lower-case word after one
// in the next column is a label of its own (a flow chart's "yes" beside its question), not the
// sentence going on, as a lower-case word after a stop may be (an abbreviation's point).
bool EndsQuestionOrExclamation(const WString& text) {
  return !text.empty() && (text.back() == u'?' || text.back() == u'!');
}

// Lower-case letters of the Latin, Greek and Cyrillic alphabets, the scripts whose case tells a
// sentence's start.
bool IsLowerCaseLetter(WChar c) {
  if (c >= u'a' && c <= u'z') return true;
  if (c >= u'\u00DF' && c <= u'\u00FF') return c != u'\u00F7';
  if (c >= u'\u0100' && c <= u'\u017F') return c % 2 == 1;  // Latin Extended-A pairs
  if (c >= u'\u03AC' && c <= u'\u03CE') return true;        // Greek small letters
  return c >= u'\u0430' && c <= u'\u045F';                  // Cyrillic small letters
}

bool StartsListItem(const CTextWord& word) {
  WChar lead[kListNumberLead] = {};
  const std::size_t count = std::min(word.text.size(), kListNumberLead);
  for (std::size_t i = 0; i < count; ++i) lead[i] = word.text[i];
  return LooksLikeListNumber(lead, count) || word.text == u"\u2022";
}

CTextLine* LastLineOf(CTextLine& paragraph) {
  for (auto it = paragraph.children.rbegin(); it != paragraph.children.rend(); ++it) {
    CTextLine* line = nsPDFData::AsLine(*it);
    if (line == nullptr || line->kind != nsPDFData::kTextLine) return nullptr;
    return line;
  }
  return nullptr;
}

CTextLine* FirstLineOf(CTextLine& paragraph) {
  if (paragraph.children.empty()) return nullptr;
  CTextLine* line = nsPDFData::AsLine(paragraph.children.front());
  return line != nullptr && line->kind == nsPDFData::kTextLine ? line : nullptr;
}

enum class ColumnEdge { kStart, kEnd };

// The paragraph of lines at the column's start or end; none when a table, a spacer or anything
// but a paragraph of lines stands there.
CTextLine* EdgeParagraph(CTextLine& column, ColumnEdge edge) {
  if (column.children.empty()) return nullptr;
  CTextLine* paragraph = nsPDFData::AsLine(edge == ColumnEdge::kEnd ? column.children.back()
                                                                    : column.children.front());
  if (paragraph == nullptr || paragraph->isSpacer ||
      paragraph->kind != nsPDFData::kTextFormattedParagraph || nsPDFData::AsTable(paragraph))
    return nullptr;
  for (const CTextBase* child : paragraph->children) {
    const CTextLine* line = nsPDFData::AsLine(child);
    if (line == nullptr || line->kind != nsPDFData::kTextLine) return nullptr;
  }
  return paragraph;
}

// The largest size of the paragraph's words (0 for none).
float LargestSize(const CTextLine& paragraph) {
  float size = 0;
  for (const CTextBase* child : paragraph.children) {
    const CTextLine* line = nsPDFData::AsLine(child);
    if (line == nullptr) continue;
    for (const CTextBase* item : line->words) {
      if (const CTextWord* word = nsPDFData::AsWord(item)) size = std::max(size, word->format.size);
    }
  }
  return size;
}

// The size most of the column's lines are set in (their paragraphs' largest): its running text's.
float RunningTextSize(const CTextLine& column) {
  std::vector<std::pair<float, int>> counts;  // size, lines
  for (const CTextBase* child : column.children) {
    const CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr || paragraph->isSpacer || nsPDFData::AsTable(paragraph)) continue;
    const float size = LargestSize(*paragraph);
    const int lines = static_cast<int>(paragraph->children.size());
    auto same = std::find_if(counts.begin(), counts.end(), [size](const auto& c) {
      return std::abs(c.first - size) <= kSameSize;
    });
    if (same != counts.end())
      same->second += lines;
    else
      counts.emplace_back(size, lines);
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return most != counts.end() ? most->first : 0;
}

// The paragraph of running text a column ends with: its last paragraph, or the one above the
// small print at its foot. Footnotes, set smaller than the column's running text, stand between
// a paragraph and its continuation in the next column; they stay where they are, after it. None
// when a table, a spacer or anything but a paragraph of lines stands there.
CTextLine* EndingParagraph(CTextLine& column) {
  CTextLine* last = EdgeParagraph(column, ColumnEdge::kEnd);
  if (last == nullptr) return nullptr;
  const float smallPrint = kSmallPrintShare * RunningTextSize(column);
  for (auto it = column.children.rbegin(); it != column.children.rend(); ++it) {
    CTextLine* paragraph = nsPDFData::AsLine(*it);
    if (paragraph == nullptr || paragraph->isSpacer ||
        paragraph->kind != nsPDFData::kTextFormattedParagraph ||
        nsPDFData::AsTable(paragraph) != nullptr || LastLineOf(*paragraph) == nullptr)
      return last;
    const float size = LargestSize(*paragraph);
    if (!(size > 0)) return last;
    if (size > smallPrint) return paragraph;
  }
  return last;
}

// Whether most of the column's lines end on its right edge.
bool ShowsRightEdge(const CTextLine& column, float columnRight) {
  int lines = 0, onEdge = 0;
  for (const CTextBase* child : column.children) {
    const CTextLine* paragraph = nsPDFData::AsLine(child);
    if (paragraph == nullptr || paragraph->isSpacer) continue;
    for (const CTextBase* item : paragraph->children) {
      const CTextLine* line = nsPDFData::AsLine(item);
      if (line == nullptr || line->kind != nsPDFData::kTextLine) continue;
      ++lines;
      if (std::abs(RightOf(line->rect) - columnRight) <= kEdgeSlack) ++onEdge;
    }
  }
  return onEdge >= kLeastEdgeLines &&
         static_cast<float>(onEdge) >= kEdgeLineShare * static_cast<float>(lines);
}

bool OnOneRow(const CTextLine& a, const CTextLine& b) {
  const float overlap = std::min(BottomOf(a.rect), BottomOf(b.rect)) - std::max(a.rect.y, b.rect.y);
  return overlap > kSameRowShare * std::min(a.rect.height, b.rect.height);
}

// Whether the line holds more than one word.
bool HasSeveralWords(const CTextLine& line) {
  int words = 0;
  for (const CTextBase* item : line.words) words += nsPDFData::AsWord(item) != nullptr ? 1 : 0;
  return words > 1;
}

// A column's last line and the next column's first line on one row, in one size, are one row of
// text set in columns (a table's row read as text, a label and its value): the row reads on,
// whether or not the first line reached its column's edge. A list item beside it does not; a
// figure alone on its line ("10", "6.40") is a table's cell, not a list's label.
bool ReadsOnAlongTheRow(const CTextLine& last, const CTextLine& first) {
  const CTextWord* end = LastWord(last);
  const CTextWord* start = FirstWord(first);
  if (end == nullptr || start == nullptr || start->text.empty()) return false;
  return std::abs(end->format.size - start->format.size) <= kSameSize &&
         !(StartsListItem(*start) && HasSeveralWords(first));
}

}  // namespace

bool ContinuesInNextColumn(const CTextLine& last, float columnRight, ColumnEdgeShown edge,
                           const CTextLine& first, float nextColumnLeft) {
  const CTextWord* end = LastWord(last);
  const CTextWord* start = FirstWord(first);
  if (end == nullptr || start == nullptr || start->text.empty()) return false;
  if (std::abs(end->format.size - start->format.size) > kSameSize) return false;
  const float needed =
      (kBlankShareOfSize + kFullLineSlackEms) * start->format.size + start->rect.width;
  if (RightOf(last.rect) + needed < columnRight) return false;
  if (first.rect.x - nextColumnLeft > kFlushTolerance) return false;
  if (StartsListItem(*start)) return false;
  // Entries of contents or an index end with their page numbers, wherever the column breaks.
  if (HasLeaderRun(last) || HasLeaderRun(first)) return false;
  if (IsLowerCaseLetter(start->text.front())) return !EndsQuestionOrExclamation(end->text);
  return !EndsSentence(end->text) && edge == ColumnEdgeShown::kShown;
}

void JoinParagraphsAcrossColumns(const std::vector<CTextLine*>& columns) {
  // The paragraph the last join went into: when it emptied its column, a row of text set in
  // columns reads on from it into the column after.
  CTextLine* reading = nullptr;
  for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
    CTextLine* ending = EndingParagraph(*columns[i]);
    if (ending == nullptr && columns[i]->children.empty()) ending = reading;
    reading = nullptr;
    CTextLine* going = EdgeParagraph(*columns[i + 1], ColumnEdge::kStart);
    if (ending == nullptr || going == nullptr) continue;
    const CTextLine* last = LastLineOf(*ending);
    const CTextLine* first = FirstLineOf(*going);
    if (last == nullptr || first == nullptr) continue;
    const float columnRight = ColumnTextReach(*columns[i]).right;
    const bool oneRow = OnOneRow(*last, *first);
    const ColumnEdgeShown edge =
        ShowsRightEdge(*columns[i], columnRight) ? ColumnEdgeShown::kShown : ColumnEdgeShown::kNot;
    if (!(oneRow && ReadsOnAlongTheRow(*last, *first)) &&
        !ContinuesInNextColumn(*last, columnRight, edge, *first,
                               ColumnTextReach(*columns[i + 1]).left))
      continue;
    // The writers that keep the columns set a column break before this line.
    FirstLineOf(*going)->opensNextColumn = 1;
    for (CTextBase* line : going->children) ending->children.push_back(line);
    going->children.clear();
    columns[i + 1]->children.pop_front();
    reading = ending;
  }
}
