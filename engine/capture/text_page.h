#pragma once
// The text of one page as the text device records it: blocks of lines of spans of characters,
// each character with its own box and the index of its glyph within its text item. A span is a
// word or a single blank of one text item; spans that hold more than blanks are numbered in
// content order, which orders the words, lines and blocks made from them.
#include <cmath>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <set>
#include <utility>
#include <vector>

#include <mupdf/fitz.h>

// x0, y0, x1, y1 in page space (points, y downwards). Empty while x0 > x1.
struct TextBox {
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;

  bool IsEmpty() const { return x0 > x1; }
  // Grows the box to hold `other` (an empty one adds nothing). Inline: every glyph grows its
  // span's box.
  void Include(const TextBox& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
      *this = other;
      return;
    }
    x0 = std::fmin(x0, other.x0);
    y0 = std::fmin(y0, other.y0);
    x1 = std::fmax(x1, other.x1);
    y1 = std::fmax(y1, other.y1);
  }
};

// One style of a page: font, size, writing mode and fill colour. Holds a reference to its font.
struct TextStyle {
  int id = 0;
  fz_font* font = nullptr;
  float size = 1;
  int wmode = 0;    // 0 horizontal, 1 vertical
  int script = 0;   // always 0
  int newSpan = 0;  // 1 while the next character must start a new span
  // Colour fractions 0..1; red is kNoTextColor for styles made by stroked, clipping or invisible
  // text.
  double red = 0, green = 0, blue = 0;
  // The matrix of the filled text that last used the style; a style made by stroked, clipping or
  // invisible text starts with the matrix of that text, so its spans still tell their direction.
  float matrix[6] = {1, 0, 0, 1, 0, 0};
  bool matrixSet = false;
  // The shares of an em that the boxes of its glyphs span above the baseline and below it (a
  // negative descender): the metrics of the face the library painted them with.
  float boxAscender = 1;
  float boxDescender = 0;
};

constexpr double kNoTextColor = -2;

struct TextChar {
  TextBox box;
  int c = 32;          // Unicode value
  int glyphIndex = 0;  // position of its glyph among the glyphs of its text item
};

// The spans, lines and blocks of a page take their memory from the page (TextPage::memory), so
// that the device's thousands of small vectors cost no heap call each and all go with the page at
// once. Each is allocator-aware: a vector of them made in the page's memory makes its elements
// there too, and one moved in from elsewhere is copied there.
using TextAllocator = std::pmr::polymorphic_allocator<std::byte>;

// What a span holds besides its characters.
struct TextSpanFields {
  TextBox box;
  int number = -1;   // content order; -1 for a span of blanks only
  int ordinal = -1;  // replay ordinal of its text item; -1 for a span of blanks only
  const TextStyle* style = nullptr;
  float matrix[6] = {1, 0, 0, 1, 0, 0};
  int suppress = 0;       // the item was invisible text or the stroke copy of fake bold
  bool inferred = false;  // a blank the device inferred from a pen jump, not one the text holds
  // Its glyphs stand upright on the page, their baseline running left to right: the top of each
  // box lies the face's ascender above the baseline.
  bool upright = false;
};

struct TextSpan : TextSpanFields {
  using allocator_type = TextAllocator;

  std::pmr::vector<TextChar> chars;

  TextSpan() = default;
  explicit TextSpan(const allocator_type& memory) : chars(memory) {}
  TextSpan(const TextSpan&) = default;
  TextSpan(TextSpan&&) = default;
  // A copy in `memory`, its characters sized to their count.
  TextSpan(const TextSpan& other, const allocator_type& memory)
      : TextSpanFields(other), chars(other.chars, memory) {}
  TextSpan(TextSpan&& other, const allocator_type& memory)
      : TextSpanFields(other), chars(std::move(other.chars), memory) {}
  TextSpan& operator=(const TextSpan&) = default;
  TextSpan& operator=(TextSpan&&) = default;
};

struct TextLine {
  using allocator_type = TextAllocator;

  TextBox box;
  std::pmr::vector<TextSpan> spans;

  TextLine() = default;
  explicit TextLine(const allocator_type& memory) : spans(memory) {}
  TextLine(const TextLine&) = default;
  TextLine(TextLine&&) = default;
  TextLine(const TextLine& other, const allocator_type& memory)
      : box(other.box), spans(other.spans, memory) {}
  TextLine(TextLine&& other, const allocator_type& memory)
      : box(other.box), spans(std::move(other.spans), memory) {}
  TextLine& operator=(const TextLine&) = default;
  TextLine& operator=(TextLine&&) = default;
};

struct TextBlock {
  using allocator_type = TextAllocator;

  TextBox box;
  std::pmr::vector<TextLine> lines;

  TextBlock() = default;
  explicit TextBlock(const allocator_type& memory) : lines(memory) {}
  TextBlock(const TextBlock&) = default;
  TextBlock(TextBlock&&) = default;
  TextBlock(const TextBlock& other, const allocator_type& memory)
      : box(other.box), lines(other.lines, memory) {}
  TextBlock(TextBlock&& other, const allocator_type& memory)
      : box(other.box), lines(std::move(other.lines), memory) {}
  TextBlock& operator=(const TextBlock&) = default;
  TextBlock& operator=(TextBlock&&) = default;
};

// A page's text and the styles its spans point to. Free it with FreeTextPage, which releases the
// styles' font references.
struct TextPage {
  // The first block of the page's text memory; later blocks grow from it. A page of a few
  // hundred words fits in it.
  static constexpr std::size_t kFirstMemoryBytes = 64 << 10;

  TextBox mediaBox;
  // Holds the blocks, lines, spans and characters below; it frees nothing before the page dies,
  // so it is declared before them and outlives them.
  std::pmr::monotonic_buffer_resource memory{kFirstMemoryBytes};
  std::pmr::vector<TextBlock> blocks{&memory};
  std::vector<std::unique_ptr<TextStyle>> styles;  // oldest first
  int nextStyleId = 0;
  int spanCounter = 0;  // the next span number
  // Characters left out because neither the document nor the embedded font tells what they are.
  int unreadableChars = 0;
  // (bottom, index) of every block whose bottom is finite, so that a new line finds the blocks
  // it may continue without looking at every block of the page. Its nodes come from the page's
  // memory too: a node a moved entry leaves is not reused, which costs a few bytes a line, and an
  // allocation that fails leaves the memory as it was (the standard pools, which would reuse
  // the nodes, are left broken by a failed allocation).
  std::pmr::set<std::pair<float, std::size_t>> blockBottoms{&memory};
};

TextPage* NewTextPage(const fz_rect& mediaBox);
// Releases the font references and deletes the page. Null is fine.
void FreeTextPage(fz_context* ctx, TextPage* page);

// The style of the page with this font, size, writing mode and colour (red kNoTextColor: any
// colour), made when missing. May throw std::bad_alloc.
TextStyle* LookupTextStyle(fz_context* ctx, TextPage& page, fz_font* font, float size, int wmode,
                           double red, double green, double blue);

// Appends a span to a line: empty spans are dropped; a span with a non-blank character takes the
// next span number, a span of blanks gets number and ordinal -1.
void AppendSpanToLine(TextPage& page, TextLine& line, TextSpan&& span);
// Puts a line into the first block it continues (just below it, overlapping it across, starting
// within half the block's width of its left edge), else into a new block. Empty lines are dropped.
// Only the blocks whose bottom lies near the line's top are looked at, so a page of many blocks
// costs logarithmic time per line.
void InsertLineIntoPage(TextPage& page, TextLine&& line);
