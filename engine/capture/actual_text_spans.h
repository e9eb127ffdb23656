#pragma once
// Text a document gives in place of the characters of some of its glyphs. A page may draw a run
// of glyphs whose characters cannot be read from the glyphs themselves: a cluster of an Indic or
// Thai script drawn as reordered parts, a ligature, a conjunct. Such a producer marks the run and
// names the text it stands for (marked content with /ActualText); each span here is one such run,
// its glyphs known by where they land on the page and which glyph of the font they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct ActualTextGlyph {
  float x = 0, y = 0;        // the glyph's origin on the page, as the text device receives it
  float endX = 0, endY = 0;  // where the pen stands after the glyph
  int gid = 0;
};

struct ActualTextSpan {
  std::u32string text;                  // what the glyphs stand for, in reading order; may be empty
  std::vector<ActualTextGlyph> glyphs;  // in the order the document shows them
  // Set by Add: the text holds a right-to-left letter, so its glyphs may stand in the page's
  // order, the reverse of the text's...
  bool readsLeftward = false;
  // ...and it gives one character for each glyph, in the glyphs' order: as many of each, and
  // reading left to right.
  bool charPerGlyph = false;
};

class ActualTextSpans {
 public:
  struct Hit {
    const ActualTextSpan* span = nullptr;
    std::size_t index = 0;  // of the glyph within its span
  };

  bool Empty() const { return spans_.empty(); }
  std::size_t Size() const { return spans_.size(); }

  // Adds a span with at least one glyph (one without is left out). Throws std::bad_alloc.
  void Add(ActualTextSpan span);

  // The span glyph `gid` with its origin at (x, y) belongs to; a null span when none. Origins
  // match within a small fraction of a point, as two runs of the same arithmetic land.
  Hit Find(float x, float y, int gid) const;

 private:
  static std::uint64_t CellKey(long cx, long cy, int gid);

  std::vector<ActualTextSpan> spans_;
  // The box around every filed origin, widened by the matching distance; empty at first.
  float x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
  // (span, glyph) by the cell of the glyph's origin and its glyph number.
  std::unordered_multimap<std::uint64_t, std::pair<std::size_t, std::size_t>> byCell_;
};
