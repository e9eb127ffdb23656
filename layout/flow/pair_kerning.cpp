// Pair kerning read from the page's own-face words: kerning tightens only some letter pairs, so
// a kerned page has a few words painted clearly narrower than their unkerned measure and most
// words as measured. Text painted narrower throughout has spacing of its own, not kerning.
#include "layout/flow/pair_kerning.h"

#include <vector>

#include "layout/flow/flow_measure.h"
#include "model/logic_table.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// A word painted this much (points) narrower than measured lost it to a kerning pair: pairs take
// a few tenths of a point or more at text sizes, rounding stays under a tenth.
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

}  // namespace

void MarkPairKerning(nsPDFData::CTextPage& page, TextMeasureCallback callback) {
  std::vector<CTextWord*> words;
  for (CTextBase* block : page.blocks) CollectWords(block, words);
  int measured = 0;
  int narrowed = 0;
  for (CTextWord* w : words) {
    if (w->format.faceOrigin != FaceOrigin::kDocument || w->text.size() < 2) continue;
    const float width = MeasureWord(w, callback).width;
    if (!(width > 0)) continue;
    ++measured;
    if (width - w->rect.width > kKerningNarrowing) ++narrowed;
  }
  if (narrowed < kKernedWordsLeast ||
      static_cast<float>(narrowed) > kKernedShareMost * static_cast<float>(measured))
    return;
  for (CTextWord* w : words) w->kerned = 1;
}
