// Pair kerning read from the page's own-face words: kerning tightens only some letter pairs, so
// a kerned page has a few words painted clearly narrower than their unkerned measure and most
// words as measured. Text painted narrower throughout has spacing of its own, not kerning.
//
// Documents often kern some styles only (large headings, say, over an unkerned body), so a page
// that shows kerning is then read style by style: where a style's own words that kerning would
// tighten were mostly painted at their unkerned widths, that style is left unkerned. Its words
// would otherwise be set tighter than the source and its lines would end short of it.
#include "layout/flow/pair_kerning.h"

#include <vector>

#include "layout/flow/flow_measure.h"
#include "model/logic_table.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// A word painted this much (points) narrower than measured lost it to a kerning pair: pairs take
// a few tenths of a point or more at text sizes, rounding stays under a tenth. A word whose
// kerned measure is this much narrower than its unkerned one tells which of the two it was set by.
constexpr float kKerningNarrowing = 0.25f;
// At least this many such words: one alone may be an odd word of the page.
constexpr int kKernedWordsLeast = 2;
// Kerned words are at most this share of the measured ones; more points to spacing instead.
constexpr float kKernedShareMost = 0.5f;

void CollectWords(CTextBase* node, std::vector<CTextWord*>& words) {
  if (auto* table = nsPDFData::AsTable(node)) {
    for (const auto& cell : table->cells) {
      if (cell && cell->content) CollectWords(cell->content, words);
    }
    return;
  }
  CTextLine* line = nsPDFData::AsLine(node);
  if (line == nullptr) return;
  for (CTextWord* w : WordsOf(line)) words.push_back(w);
  for (CTextBase* child : line->children) CollectWords(child, words);
}

// Whether a word can say anything of kerning: two letters or more in the document's own face,
// whose widths are the ones measured.
bool Measurable(const CTextWord& word) {
  return word.format.faceOrigin == FaceOrigin::kDocument && word.text.size() >= 2;
}

// One style's words that kerning would tighten, by the width they were painted at.
struct StyleVotes {
  const CTextWord* style = nullptr;  // a word of the style
  int kerned = 0;                    // painted nearer their kerned width
  int unkerned = 0;                  // painted nearer their unkerned width
};

StyleVotes& VotesOf(std::vector<StyleVotes>& styles, const CTextWord& word) {
  for (StyleVotes& votes : styles) {
    if (SameFace(*votes.style, word)) return votes;
  }
  styles.push_back({&word, 0, 0});
  return styles.back();
}

// What each style's words that kerning would tighten say: set by their kerned widths or by their
// unkerned ones. Without shaped widths to measure by, nothing.
std::vector<StyleVotes> VoteByStyle(const std::vector<CTextWord*>& words,
                                    TextMeasureCallback callback) {
  std::vector<StyleVotes> styles;
  const TextMeasureCallback shaped = ShapedMeasureOf(callback);
  if (shaped == nullptr) return styles;
  for (CTextWord* w : words) {
    if (!Measurable(*w)) continue;
    const float plain = MeasureWord(w, callback).width;
    const float kerned = MeasureInFormat(w->text, w, shaped).width;
    if (!(plain > 0) || !(kerned > 0) || plain - kerned <= kKerningNarrowing) continue;
    StyleVotes& votes = VotesOf(styles, *w);
    const float painted = w->rect.width;
    if (painted - kerned < plain - painted) {
      ++votes.kerned;
    } else {
      ++votes.unkerned;
    }
  }
  return styles;
}

// Whether the page's own-face words show kerning: a few, but not most, painted narrower than
// their unkerned measure.
bool PageShowsKerning(const std::vector<CTextWord*>& words, TextMeasureCallback callback) {
  int measured = 0;
  int narrowed = 0;
  for (CTextWord* w : words) {
    if (!Measurable(*w)) continue;
    const float width = MeasureWord(w, callback).width;
    if (!(width > 0)) continue;
    ++measured;
    if (width - w->rect.width > kKerningNarrowing) ++narrowed;
  }
  return narrowed >= kKernedWordsLeast &&
         static_cast<float>(narrowed) <= kKernedShareMost * static_cast<float>(measured);
}

// Whether a style's words said they were set without kerning.
bool SetUnkerned(const std::vector<StyleVotes>& styles, const CTextWord& word) {
  for (const StyleVotes& votes : styles) {
    if (SameFace(*votes.style, word)) return votes.unkerned > votes.kerned;
  }
  return false;
}

}  // namespace

void MarkPairKerning(nsPDFData::CTextPage& page, TextMeasureCallback callback) {
  std::vector<CTextWord*> words;
  for (CTextBase* block : page.blocks) CollectWords(block, words);
  if (!PageShowsKerning(words, callback)) return;
  const std::vector<StyleVotes> styles = VoteByStyle(words, callback);
  for (CTextWord* w : words) {
    if (!SetUnkerned(styles, *w)) w->kerned = 1;
  }
}
