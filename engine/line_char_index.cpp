// The line's character index: sound boxes sorted by left edge, with the widest box remembered so
// that a search for boxes reaching into a span starts that far to its left; unsound boxes (not
// finite, or of negative size) are kept aside and always returned, as nothing can rule them out.
// Results come back in the line's own order, so that a search gives what a walk would, in turn.
#include "engine/line_char_index.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// The search starts this many points further left than the widest box needs: a box's right edge
// is its left plus its width rounded in floats, so the bound is widened rather than trusted to
// the last bit.
constexpr float kSearchSlack = 1.0f;

bool InLineOrder(const LineCharRef& a, const LineCharRef& b) {
  return a.wordOrdinal != b.wordOrdinal ? a.wordOrdinal < b.wordOrdinal : a.charIndex < b.charIndex;
}

}  // namespace

bool SoundBox(const RectF& box) {
  return std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(RightOf(box)) &&
         std::isfinite(BottomOf(box)) && box.width >= 0 && box.height >= 0;
}

void LineCharIndex::Clear() {
  sound_.clear();
  unsound_.clear();
  widest_ = 0;
  words_ = 0;
  first_ = last_ = nullptr;
}

void LineCharIndex::Add(CTextBase* object) {
  const std::size_t ordinal = words_++;
  last_ = object;
  CTextWord* word = nsPDFData::AsWord(object);
  if (word == nullptr) return;
  const std::size_t count = std::min(word->text.size(), word->charRects.size());
  for (std::size_t i = 0; i < count; ++i) {
    const RectF& box = word->charRects[i];
    const LineCharRef ref{word, ordinal, i};
    if (!SoundBox(box)) {
      unsound_.push_back(ref);
      continue;
    }
    widest_ = std::max(widest_, box.width);
    // Text runs left to right, so the new entry mostly goes at the end.
    const auto at = std::upper_bound(sound_.begin(), sound_.end(), box.x,
                                     [](float x, const Entry& e) { return x < e.left; });
    sound_.insert(at, Entry{box.x, ref});
  }
}

void LineCharIndex::Update(const CTextLine& line) {
  const std::size_t size = line.words.size();
  const CTextBase* front = size > 0 ? line.words.front() : nullptr;
  const CTextBase* back = size > 0 ? line.words.back() : nullptr;
  if (size == words_ && front == first_ && back == last_) return;
  if (size > words_ && words_ > 0 && front == first_) {
    auto added = line.words.end();
    std::advance(added, -static_cast<std::ptrdiff_t>(size - words_));
    if (*std::prev(added) == last_) {
      for (; added != line.words.end(); ++added) Add(*added);
      return;
    }
  }
  Clear();
  first_ = front;
  for (CTextBase* object : line.words) Add(object);
}

std::vector<LineCharRef> LineCharIndex::Near(float left, float right) const {
  std::vector<LineCharRef> found = unsound_;
  const float from = left - widest_ - kSearchSlack;
  auto it = std::lower_bound(sound_.begin(), sound_.end(), from,
                             [](const Entry& e, float x) { return e.left < x; });
  for (; it != sound_.end() && it->left < right; ++it) found.push_back(it->ref);
  std::sort(found.begin(), found.end(), InLineOrder);
  return found;
}

std::vector<LineCharRef> LineCharIndex::All() const {
  std::vector<LineCharRef> found = unsound_;
  for (const Entry& e : sound_) found.push_back(e.ref);
  std::sort(found.begin(), found.end(), InLineOrder);
  return found;
}
