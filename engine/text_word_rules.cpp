// The small rules of word extraction: angles, style names, sizes, line continuation and
// duplicated characters. A word joins the line before it when the gap is smaller than its blanks
// and the heights agree; text drawn twice (a poor man's shadow or bold) is found by characters
// that land on the same place and removed once.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/line_char_index.h"
#include "engine/text_words.h"
#include "foundation/bidi_text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// Font sizes are rounded to halves: a fraction below the first step rounds down, below the
// second to the half, above it up.
constexpr float kSizeRoundDown = 0.3f;
constexpr float kSizeRoundHalf = 0.8f;
// Words whose heights differ more than this factor are not on one line of one paragraph.
constexpr float kSameLineHeightRatio = 1.8f;
// A new line continues the last one only with heights this close, and overlapping vertically by
// this share of the smaller line.
constexpr float kContinuedLineHeightRatio = 1.3f;
constexpr float kContinuedLineOverlap = 0.8f;
// A word stays on its line while the gap is below two blanks; a continued line's gap is below
// one and a half.
constexpr float kSameLineGapBlanks = 2.0f;
constexpr float kContinuedLineGapBlanks = 1.5f;
// Two equal characters overlapping this share of the smaller box both ways are one drawn twice.
constexpr float kDuplicateCharOverlap = 0.7f;
// Text drawn twice repeats its size; equal characters whose sizes differ by more than this
// factor are two texts that happen to overlap (a note laid over a line), each kept.
constexpr float kDuplicateSizeRatio = 1.1f;

std::string Upper(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Width of one blank in the word's format; false when measuring fails.
bool BlankWidth(const CTextWord& word, TextMeasureCallback measure, float& width) {
  if (measure == nullptr) return false;
  float height = 0;
  return measure(u" ", word.format.fontName, word.format.size, word.format.bold != 0,
                 word.format.italic != 0, width, height);
}

const CTextWord* FirstWord(const CTextLine& line) {
  return line.words.empty() ? nullptr : nsPDFData::AsWord(line.words.front());
}

const CTextWord* LastWord(const CTextLine& line) {
  return line.words.empty() ? nullptr : nsPDFData::AsWord(line.words.back());
}

}  // namespace

int SpanAngle(float a, float b, float c, float d) {
  const double g = std::sqrt(double(a) * a + double(c) * c);
  const double h = std::sqrt(double(b) * b + double(d) * d);
  if (g == 0 || h == 0) return 0;
  const double cosine = std::clamp(a / g, -1.0, 1.0);
  double t = std::acos(cosine);
  if (b / h < 0) t = 2 * std::numbers::pi - t;
  int angle = static_cast<int>(360 - t / (2 * std::numbers::pi) * 360);
  if (angle > 359) angle -= 360;
  return angle;
}

bool IsBoldFontName(const std::string& name) {
  const std::string upper = Upper(name);
  if (upper.find("BOLD") != std::string::npos) return true;
  const std::string rest = upper.size() >= 7 && upper[6] == '+' ? upper.substr(7) : upper;
  return rest.find("BD") != std::string::npos;
}

bool IsItalicFontName(const std::string& name) {
  const std::string upper = Upper(name);
  return upper.find("OBLIQUE") != std::string::npos || upper.find("ITAL") != std::string::npos ||
         upper.find("OBLIQU") != std::string::npos;
}

float RoundWordSize(float size) {
  const float n = std::trunc(size);
  const float f = size - n;
  if (f < kSizeRoundDown) return n;
  if (f < kSizeRoundHalf) return n + 0.5f;
  return n + 1;
}

bool ContinuesLine(const CTextWord& word, const CTextWord& previous, TextMeasureCallback measure) {
  const float gap = word.rect.x - RightOf(previous.rect);
  if (previous.format.size < gap) return false;
  if (word.rect.height > kSameLineHeightRatio * previous.rect.height ||
      previous.rect.height > kSameLineHeightRatio * word.rect.height) {
    return false;
  }
  float blank = 0;
  if (!BlankWidth(previous, measure, blank)) return false;
  return kSameLineGapBlanks * blank > gap;
}

namespace {

// The text right of a gap continues the text left of it: the gap lies between 0 and the size of
// the word before it in reading order (`reading`) and below one and a half of its blanks, the
// two words beside the gap are of like height and the lines overlap in height.
bool ContinuesAcrossGap(const CTextWord& left, const CTextWord& right, const CTextWord& reading,
                        const CTextLine& line, const CTextLine& last, TextMeasureCallback measure) {
  const float gap = right.rect.x - RightOf(left.rect);
  if (gap < 0 || reading.format.size < gap) return false;
  if (left.rect.height > kContinuedLineHeightRatio * right.rect.height ||
      right.rect.height > kContinuedLineHeightRatio * left.rect.height) {
    return false;
  }
  const float smaller = std::min(line.rect.height, last.rect.height);
  if (IntersectRect(line.rect, last.rect).height < kContinuedLineOverlap * smaller) return false;
  float blank = 0;
  if (!BlankWidth(reading, measure, blank)) return false;
  return kContinuedLineGapBlanks * blank > gap;
}

const CTextWord* RightmostWord(const CTextLine& line) {
  const CTextWord* found = nullptr;
  for (const CTextBase* item : line.words) {
    const CTextWord* word = nsPDFData::AsWord(item);
    if (word != nullptr && (found == nullptr || RightOf(word->rect) > RightOf(found->rect)))
      found = word;
  }
  return found;
}

const CTextWord* LeftmostWord(const CTextLine& line) {
  const CTextWord* found = nullptr;
  for (const CTextBase* item : line.words) {
    const CTextWord* word = nsPDFData::AsWord(item);
    if (word != nullptr && (found == nullptr || word->rect.x < found->rect.x)) found = word;
  }
  return found;
}

// Where a word's characters lie: the box around them, when every one has a finite size of at
// least zero. Two such boxes overlap by a share of the smaller one only when they overlap at
// all, so a character outside the box (and itself of such a size) repeats none of the word's;
// a long line's characters are then passed over at the cost of a comparison each.
struct CharReach {
  bool sound = true;
  float left = std::numeric_limits<float>::infinity();
  float top = std::numeric_limits<float>::infinity();
  float right = -std::numeric_limits<float>::infinity();
  float bottom = -std::numeric_limits<float>::infinity();

  bool Misses(const RectF& box) const {
    return sound && SoundBox(box) &&
           !(RightOf(box) > left && right > box.x && BottomOf(box) > top && bottom > box.y);
  }
};

CharReach ReachOf(const CTextWord& word) {
  CharReach reach;
  const std::size_t count = std::min(word.text.size(), word.charRects.size());
  for (std::size_t j = 0; j < count; ++j) {
    const RectF& box = word.charRects[j];
    if (!SoundBox(box)) return CharReach{.sound = false};
    reach.left = std::min(reach.left, box.x);
    reach.top = std::min(reach.top, box.y);
    reach.right = std::max(reach.right, RightOf(box));
    reach.bottom = std::max(reach.bottom, BottomOf(box));
  }
  return reach;
}

}  // namespace

bool ContinuesPreviousLine(const CTextLine& line, const CTextLine& last,
                           TextMeasureCallback measure) {
  const CTextWord* first = FirstWord(line);
  const CTextWord* end = LastWord(last);
  if (first == nullptr || end == nullptr) return false;
  return ContinuesAcrossGap(*end, *first, *end, line, last, measure);
}

bool HoldsRightToLeftLetter(const CTextLine& line) {
  for (const CTextBase* item : line.words) {
    const CTextWord* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    for (char16_t c : word->text) {
      if (IsStrongRightToLeft(c)) return true;
    }
  }
  return false;
}

bool ContinuesRightToLeftRow(const CTextLine& line, const CTextLine& other,
                             TextMeasureCallback measure) {
  return ContinuesRightToLeftRow(line, other, measure, HoldsRightToLeftLetter(line));
}

bool ContinuesRightToLeftRow(const CTextLine& line, const CTextLine& other,
                             TextMeasureCallback measure, bool lineHoldsRightToLeft) {
  // The row first: it is cheap, and most lines of a page are on other rows.
  const float smaller = std::min(line.rect.height, other.rect.height);
  if (IntersectRect(line.rect, other.rect).height < kContinuedLineOverlap * smaller) return false;
  if (!lineHoldsRightToLeft && !HoldsRightToLeftLetter(other)) return false;
  const CTextWord* lineLeft = LeftmostWord(line);
  const CTextWord* lineRight = RightmostWord(line);
  const CTextWord* otherLeft = LeftmostWord(other);
  const CTextWord* otherRight = RightmostWord(other);
  if (lineLeft == nullptr || otherLeft == nullptr) return false;
  // The other line's word beside the gap is the one read before it.
  return ContinuesAcrossGap(*otherRight, *lineLeft, *otherRight, line, other, measure) ||
         ContinuesAcrossGap(*lineRight, *otherLeft, *otherLeft, line, other, measure);
}

void RemoveWordChar(CTextWord& word, std::size_t index) {
  if (word.text.size() == 1) {
    word.text.clear();  // the box stays
    return;
  }
  word.EraseChars(index, 1);
}

void RecomputeWordRect(CTextWord& word) {
  if (word.charRects.empty()) return;
  RectF r = word.charRects.front();
  for (const RectF& box : word.charRects) r = UnionRect(r, box);
  word.rect = r;
}

namespace {

// A line of fewer words than this is walked word by word: its characters are few, and keeping
// an index of them costs more than the comparisons it saves.
constexpr std::size_t kIndexedLineWords = 32;

// Whether the two words are set at sizes text drawn twice could have.
bool SizesRepeat(const CTextWord& a, const CTextWord& b) {
  const float small = std::min(a.format.size, b.format.size);
  const float large = std::max(a.format.size, b.format.size);
  return small <= 0 || large <= kDuplicateSizeRatio * small;
}

// What a search for a word's repeated characters found: whether any went, and the word whose
// characters they repeated last.
struct Repeats {
  bool removed = false;
  CTextWord* of = nullptr;
};

// Removes the word's characters equal to `other`'s character `i` and in the same place; true
// when that left the word without text. `repeats` notes what went.
bool RemoveRepeatsOf(CTextWord& word, CTextWord& other, std::size_t i, Repeats& repeats) {
  if (!SizesRepeat(word, other)) return false;
  const RectF& a = other.charRects[i];
  std::size_t j = 0;
  while (j < word.text.size() && j < word.charRects.size()) {
    const RectF& b = word.charRects[j];
    const RectF o = IntersectRect(a, b);
    if (word.text[j] == other.text[i] &&
        o.width > kDuplicateCharOverlap * std::min(a.width, b.width) &&
        o.height > kDuplicateCharOverlap * std::min(a.height, b.height)) {
      RemoveWordChar(word, j);
      repeats.removed = true;
      repeats.of = &other;
      if (word.text.empty()) return true;
    }
    ++j;
  }
  return false;
}

// Walks the line's characters in order.
bool RemoveDuplicateCharsByWalk(CTextWord& word, const CTextLine& line, const CharReach& reach,
                                Repeats& repeats) {
  for (CTextBase* object : line.words) {
    CTextWord* other = nsPDFData::AsWord(object);
    if (other == nullptr || other == &word) continue;
    const std::size_t count = std::min(other->text.size(), other->charRects.size());
    for (std::size_t i = 0; i < count; ++i) {
      if (reach.Misses(other->charRects[i])) continue;
      if (RemoveRepeatsOf(word, *other, i, repeats)) return true;
    }
  }
  return false;
}

// Compares only the indexed line's characters that reach into the word's span, in the line's
// order, so the same characters go as in a walk over the whole line.
bool RemoveDuplicateCharsByIndex(CTextWord& word, const LineCharIndex& index,
                                 const CharReach& reach, Repeats& repeats) {
  const std::vector<LineCharRef> near =
      reach.sound ? index.Near(reach.left, reach.right) : index.All();
  for (const LineCharRef& ref : near) {
    CTextWord* other = ref.word;
    const std::size_t i = ref.charIndex;
    if (other == &word || i >= std::min(other->text.size(), other->charRects.size())) continue;
    if (reach.Misses(other->charRects[i])) continue;
    if (RemoveRepeatsOf(word, *other, i, repeats)) return true;
  }
  return false;
}

bool RemoveDuplicateChars(CTextWord& word, const CTextLine& line, LineCharIndexes& indexes,
                          CTextWord** repeated) {
  Repeats repeats;
  const CharReach reach = ReachOf(word);
  bool emptied = false;
  if (line.words.size() < kIndexedLineWords) {
    emptied = RemoveDuplicateCharsByWalk(word, line, reach, repeats);
  } else {
    LineCharIndex& index = indexes[&line];
    index.Update(line);
    emptied = RemoveDuplicateCharsByIndex(word, index, reach, repeats);
  }
  if (repeated != nullptr && repeats.of != nullptr) *repeated = repeats.of;
  if (emptied) return true;
  if (repeats.removed) RecomputeWordRect(word);
  return repeats.removed;
}

}  // namespace

bool RemoveDuplicateChars(CTextWord& word, const CTextLine& line) {
  LineCharIndexes indexes;
  return RemoveDuplicateChars(word, line, indexes, nullptr);
}

bool RemoveDuplicatedText(CTextWord& word, const CTextPage& page, const CTextLine& current) {
  LineCharIndexes indexes;
  return RemoveDuplicatedText(word, page, page.blocks.cbegin(), current, indexes, nullptr);
}

bool RemoveDuplicatedText(CTextWord& word, const CTextPage& page,
                          nsPDFData::NodeList::const_iterator from, const CTextLine& current,
                          LineCharIndexes& indexes, CTextWord** repeated) {
  bool removed = false;
  const float top = word.rect.y;
  const float bottom = BottomOf(word.rect);
  for (auto it = from; it != page.blocks.cend(); ++it) {
    const CTextBase* object = *it;
    if (BottomOf(object->rect) < top) continue;
    if (object->rect.y > bottom) break;
    const RectF o = IntersectRect(object->rect, word.rect);
    if (o.width < kMinDuplicateBlockOverlap || o.height < kMinDuplicateBlockOverlap) continue;
    const CTextLine* block = nsPDFData::AsLine(object);
    if (block == nullptr) continue;
    for (const CTextBase* paragraph : block->children) {
      const CTextLine* p = nsPDFData::AsLine(paragraph);
      if (p == nullptr) continue;
      for (const CTextBase* child : p->children) {
        const CTextLine* line = nsPDFData::AsLine(child);
        if (line == nullptr) continue;
        if (RemoveDuplicateChars(word, *line, indexes, repeated)) removed = true;
        if (word.text.empty()) return true;
      }
    }
  }
  if (RemoveDuplicateChars(word, current, indexes, repeated)) removed = true;
  return removed;
}

RectF LineRectFromWords(const CTextLine& line) {
  RectF r;
  bool first = true;
  for (const CTextBase* word : line.words) {
    r = first ? word->rect : UnionRect(r, word->rect);
    first = false;
  }
  return r;
}

void RecordFontSubstitution(CTextPage& page, const CTextWord& word) {
  for (const FontSubstitution& s : page.fontSubstitutions) {
    if (s.sourceFontName == word.format.sourceFontName) return;
  }
  page.fontSubstitutions.push_back({word.format.fontName, word.format.fontFamily,
                                    word.format.fontAltName, word.format.sourceFontName});
}
