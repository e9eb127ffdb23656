// Shaped widths of kerned runs: the words' text is joined with their blanks and measured by the
// shaped counterpart of the page's measure, as one run.
#include "layout/flow/kerned_runs.h"

#include <cstddef>

#include "layout/flow/flow_measure.h"

using nsPDFData::CTextWord;

namespace {

// Percent of a word's natural width at which its horizontal scale leaves it.
constexpr int kFullScalePercent = 100;

// True when the word is set in one kerned run with `first`.
bool InKernedRun(const CTextWord& word, const CTextWord& first) {
  return word.kerned && (word.scalePercent == 0 || word.scalePercent == kFullScalePercent) &&
         word.charSpacing == 0 && word.spaceAdjust == 0 && word.spacesAfter >= 0 &&
         SameFace(word, first);
}

}  // namespace

float ShapedRunWidth(std::span<CTextWord* const> words, TextMeasureCallback callback) {
  const TextMeasureCallback shaped = ShapedMeasureOf(callback);
  if (shaped == nullptr || words.empty()) return -1;
  WString text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (!InKernedRun(*words[i], *words.front())) return -1;
    text += words[i]->text;
    if (i + 1 < words.size()) text.append(static_cast<std::size_t>(words[i]->spacesAfter), u' ');
  }
  return MeasureInFormat(text, words.front(), shaped).width;
}
