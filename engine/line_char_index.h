#pragma once
// The characters of a line's words ordered by their left edge, so that those near a place are
// found by a binary search instead of a walk over the whole line. Word extraction looks for a
// new word's characters among the lines around it (text drawn twice); on a row of many thousand
// glyphs a walk over the row for every new word made the row cost the square of its length.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "model/page_model.h"

// A box of finite place and size, neither negative.
bool SoundBox(const RectF& box);

// One character of a line: its word, the word's place in the line and its own place in the word.
// The word is the page's own, which word extraction may still change.
struct LineCharRef {
  nsPDFData::CTextWord* word = nullptr;
  std::size_t wordOrdinal = 0;
  std::size_t charIndex = 0;
};

class LineCharIndex {
 public:
  // Brings the index up to date with the line. Words appended since the last call are added;
  // any other change of its ends or length builds it anew (words in the middle of a line are
  // never replaced while words are being extracted).
  void Update(const nsPDFData::CTextLine& line);
  // The characters whose boxes may reach across into the span from `left` to `right`: every
  // sound box overlapping it (and a few more), and every unsound box, which no place rules out;
  // in the line's order, word by word and character by character.
  std::vector<LineCharRef> Near(float left, float right) const;
  // Every character, in the line's order.
  std::vector<LineCharRef> All() const;

 private:
  struct Entry {
    float left = 0;
    LineCharRef ref;
  };
  void Clear();
  void Add(nsPDFData::CTextBase* object);

  std::vector<Entry> sound_;  // by left edge, then in the line's order
  std::vector<LineCharRef> unsound_;
  float widest_ = 0;
  std::size_t words_ = 0;
  const nsPDFData::CTextBase* first_ = nullptr;
  const nsPDFData::CTextBase* last_ = nullptr;
};

// The indexes of the lines one page's word extraction looked into, by line.
using LineCharIndexes = std::unordered_map<const nsPDFData::CTextLine*, LineCharIndex>;
