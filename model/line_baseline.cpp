// A line's baseline is the one the size most of its characters are set in stands on: a large
// initial or a run of footnote marks does not move it. A smaller run whose baseline lies clearly
// above or below it, and which touches the text before or after it as a superscript or a
// subscript does its base, is one. A bullet centred on its item's text stands higher too, but
// apart from the text it marks.
#include "model/line_baseline.h"

#include <cmath>
#include <cstddef>

#include "model/run_joining.h"

namespace nsPDFData {

namespace {

// A run raised or lowered off its line is set smaller than the line's text, as footnote marks,
// exponents and indices are; a run of the line's own size standing higher is text of another line
// joined to it.
constexpr float kRaisedSizeShare = 0.9f;
// Baselines closer than this share of the line's size are one, what rounding leaves apart (a
// subscript is often lowered by less than a tenth of the size).
constexpr float kLeastRaiseShare = 0.05f;
// A run standing further off than this share of the line's size is not a superscript or a
// subscript but a piece of a line above or below that the line took in.
constexpr float kMostRaiseShare = 0.8f;

struct SizeShare {
  float size;
  std::size_t characters;
  float baseline;  // of the first run of the size
};

// The size most of the words' characters are set in, and the baseline of its first run; none
// when no word's baseline is known.
const SizeShare* MainSize(const std::vector<const CTextWord*>& words,
                          std::vector<SizeShare>& sizes) {
  for (const CTextWord* word : words) {
    if (!std::isfinite(word->baseline)) continue;
    bool known = false;
    for (SizeShare& share : sizes) {
      if (share.size == word->format.size) {
        share.characters += word->text.size();
        known = true;
        break;
      }
    }
    if (!known) sizes.push_back({word->format.size, word->text.size(), word->baseline});
  }
  const SizeShare* most = nullptr;
  for (const SizeShare& share : sizes) {
    if (most == nullptr || share.characters > most->characters) most = &share;
  }
  return most;
}

}  // namespace

LineBaseline::LineBaseline(const CTextLine& line) {
  std::vector<const CTextWord*> words;
  for (const CTextBase* item : line.words) {
    if (const CTextWord* word = AsWord(item)) words.push_back(word);
  }
  std::vector<SizeShare> sizes;
  const SizeShare* main = MainSize(words, sizes);
  if (main == nullptr) return;
  textSize_ = main->size;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const CTextWord& word = *words[i];
    if (!std::isfinite(word.baseline) || !(word.format.size < kRaisedSizeShare * main->size))
      continue;
    // The page's y runs downwards: a run above the line has the smaller baseline.
    const float raise = main->baseline - word.baseline;
    const float distance = std::fabs(raise);
    if (distance < kLeastRaiseShare * main->size || distance > kMostRaiseShare * main->size)
      continue;
    const bool attached = (i > 0 && RunsTouch(*words[i - 1], word)) ||
                          (i + 1 < words.size() && RunsTouch(word, *words[i + 1]));
    if (attached)
      shifted_.emplace_back(&word, raise > 0 ? RunShift::kSuperscript : RunShift::kSubscript);
  }
}

RunShift LineBaseline::ShiftOf(const CTextWord& word) const {
  for (const auto& [run, shift] : shifted_) {
    if (run == &word) return shift;
  }
  return RunShift::kOnLine;
}

}  // namespace nsPDFData
