// Fallback faces for the CJK words of a page, and their spread to every word of the same font.
#include "engine/fonts/font_manager.h"
#include "engine/text_words.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// The candidates in the order the fallback choice tries them.
constexpr int kFallbackOrder[] = {kCandidateSimSun, kCandidateJhengHei, kCandidateMsGothic,
                                  kCandidateKorean, kCandidateArialUnicode};

// The names are written to the word first because the substitution is recorded from the word
// itself.
void ApplyFallbackFont(CTextPage& page, CTextWord& word, const FontName& name) {
  word.format.fontName = name;
  word.format.fontFamily = name;
  RecordFontSubstitution(page, word);
}

// No face covers the whole page: each word gets the default face when it covers the word, else
// the first candidate that does, else SimSun.
void ApplyCoveringCjkFonts(CTextPage& page, CFontManager& manager) {
  const WString fallback = manager.DefaultCjkFont();
  // Coverage is stored by candidate index, so the default face's name is turned back into one; -1
  // means no candidate has that name.
  int fallbackCandidate = -1;
  for (int c = 0; c < kCandidateCount; ++c) {
    if (manager.CandidateFace(c) == fallback) fallbackCandidate = c;
  }
  for (const auto& pending : manager.PendingWords()) {
    // A record without a word still counted towards coverage but has nothing to rename.
    if (pending->word == nullptr) continue;
    WString name;
    // The default face covers the most characters over the page, which does not mean it covers
    // this word fully.
    if (fallbackCandidate >= 0 && pending->covers[fallbackCandidate]) {
      name = fallback;
    } else {
      for (int c : kFallbackOrder) {
        if (pending->covers[c]) {
          name = manager.CandidateFace(c);
          break;
        }
      }
      if (name.empty()) name = manager.CandidateFace(kCandidateSimSun);
    }
    ApplyFallbackFont(page, *pending->word, name);
  }
}

}  // namespace

// One face for the whole page is preferred, taking the first candidate that missed no character of
// any counted word. With words of 3 and 2 characters, SimSun covering 3 and 1 and JhengHei 3 and
// 2, both words get JhengHei. Needs the coverage counts of the page's finished word pass.
void ChooseFallbackFonts(CTextPage& page, CFontManager& manager) {
  if (manager.PendingWords().empty()) return;
  for (int c : kFallbackOrder) {
    if (!manager.PageCovers(c)) continue;
    const FontName name = manager.CandidateFace(c);
    for (const auto& pending : manager.PendingWords()) {
      if (pending->word != nullptr) ApplyFallbackFont(page, *pending->word, name);
    }
    return;
  }
  ApplyCoveringCjkFonts(page, manager);
}

// Matches on the source font name, so words that were never pending, such as Latin text in the
// same font, change face too. Run it after the fallback choice has recorded its substitutions.
void ApplyFontSubstitutions(CTextPage& page) {
  for (CTextBase* blockObject : page.blocks) {
    CTextLine* block = nsPDFData::AsLine(blockObject);
    if (block == nullptr) continue;
    for (CTextBase* paragraphObject : block->children) {
      CTextLine* paragraph = nsPDFData::AsLine(paragraphObject);
      if (paragraph == nullptr) continue;
      for (CTextBase* lineObject : paragraph->children) {
        CTextLine* line = nsPDFData::AsLine(lineObject);
        if (line == nullptr) continue;
        for (CTextBase* wordObject : line->words) {
          CTextWord* word = nsPDFData::AsWord(wordObject);
          if (word == nullptr) continue;
          for (const FontSubstitution& s : page.fontSubstitutions) {
            if (s.sourceFontName != word->format.sourceFontName) continue;
            // A word already under this name keeps its own family and alternative name.
            if (word->format.fontName != s.fontName) {
              word->format.fontName = s.fontName;
              word->format.fontFamily = s.fontFamily;
              word->format.fontAltName = s.fontAltName;
            }
            // The first entry for a source font decides; later ones for it have no effect.
            break;
          }
        }
      }
    }
  }
}
