// Mirrored lines: boxes reflected about a vertical axis and words reversed, so that a line's
// words stay in left-to-right order of their (mirrored) boxes, as every flow pass expects.
#include "layout/flow/mirrored_lines.h"

#include <algorithm>
#include <vector>

#include "foundation/bidi_text.h"
#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_measure.h"
#include "layout/flow/line_traits.h"
#include "model/run_joining.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

void MirrorRect(RectF& r, float axisSum) { r.x = axisSum - (r.x + r.width); }

// The gap between two neighbours belongs to the left one. Reversing the words moves every gap
// to the word on its other side (word i's gap now follows word i + 1), while the last word's own
// value (after the line's end) stays with the line's end. A tab's stop moves with its gap: it is
// not read while the lines are mirrored, and so comes back as it was.
void MoveGapsAcrossReversal(const LineWords& reversed) {
  const std::size_t n = reversed.size();
  if (n < 2) return;
  const int trailingSpaces = reversed.front()->spacesAfter;
  const float trailingTab = reversed.front()->tabPosition;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    reversed[k]->spacesAfter = reversed[k + 1]->spacesAfter;
    reversed[k]->tabPosition = reversed[k + 1]->tabPosition;
  }
  reversed.back()->spacesAfter = trailingSpaces;
  reversed.back()->tabPosition = trailingTab;
}

void MirrorLine(CTextLine& line, float axisSum) {
  MirrorRect(line.rect, axisSum);
  for (CTextBase* item : line.words) {
    MirrorRect(item->rect, axisSum);
    if (CTextWord* word = nsPDFData::AsWord(item)) {
      for (RectF& box : word->charRects) MirrorRect(box, axisSum);
    }
  }
  line.words.reverse();
  MoveGapsAcrossReversal(WordsOf(&line));
}

LineDirection DirectionOfScript(LineScript script) {
  switch (script) {
    case LineScript::kNone: return LineDirection::kEither;
    case LineScript::kLeftToRight: return LineDirection::kLeftToRight;
    default: return LineDirection::kRightToLeft;
  }
}

// The words of the lines, line after line.
template <typename Lines>
std::vector<CTextWord*> WordsOfLines(const Lines& lines) {
  std::vector<CTextWord*> words;
  for (const CTextLine* line : lines) {
    for (CTextWord* word : WordsOf(line)) words.push_back(word);
  }
  return words;
}

}  // namespace

LineDirection DirectionOfLine(const CTextBase* line) {
  if (line == nullptr || IsTable(line)) return LineDirection::kEither;
  return DirectionOfScript(ScriptOfWords(WordsOf(line)));
}

LineDirection DirectionOfLines(std::span<CTextLine* const> lines) {
  return DirectionOfScript(ScriptOfWords(WordsOfLines(lines)));
}

std::vector<LineDirection> ResolvedDirections(std::span<CTextBase* const> lines) {
  std::vector<LineDirection> directions;
  directions.reserve(lines.size());
  LineDirection current = LineDirection::kEither;
  for (const CTextBase* line : lines) {
    const LineDirection own = DirectionOfLine(line);
    if (own != LineDirection::kEither) current = own;
    directions.push_back(current);
  }
  // The lines ahead of the first with letters go with it.
  const auto first = std::find_if(directions.begin(), directions.end(),
                                  [](LineDirection d) { return d != LineDirection::kEither; });
  if (first != directions.end()) std::fill(directions.begin(), first, *first);
  return directions;
}

void MirrorLines(std::span<CTextBase* const> lines, float axisSum) {
  for (CTextBase* object : lines) {
    if (IsTable(object)) continue;
    if (CTextLine* line = nsPDFData::AsLine(object)) MirrorLine(*line, axisSum);
  }
}

bool BlockReadsRightToLeft(const CTextLine& block) {
  std::vector<const CTextLine*> lines;
  nsPDFData::CollectTextLines(&block, lines);
  const std::vector<CTextWord*> words = WordsOfLines(lines);
  // Most pages hold no character of a right-to-left script: those are told without counting.
  const bool anyRightToLeft = std::any_of(words.begin(), words.end(), [](const CTextWord* word) {
    return std::any_of(word->text.begin(), word->text.end(),
                       [](char16_t c) { return c >= kFirstRightToLeftCharacter; });
  });
  return anyRightToLeft && DirectionOfScript(ScriptOfWords(words)) == LineDirection::kRightToLeft;
}
