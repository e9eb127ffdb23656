// The text device: receives every glyph the page shows and builds the text page's lines and
// spans from them. A jump of the pen far from where the last glyph ended starts a new line; a
// smaller jump along the writing direction stands for a blank the document did not draw, unless
// it sets a mark back onto its letter. The glyphs of a run the page marks with the text it stands
// for read as that text. Callbacks keep the library's error handling apart from C++: the C++ work
// runs in helpers that catch everything and report failure, and only then does a callback throw.
#include "engine/capture/text_device.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/capture/actual_text_spans.h"
#include "engine/capture/capture_session.h"
#include "engine/capture/glyph_advances.h"
#include "engine/capture/glyph_chars.h"
#include "engine/capture/glyph_placement.h"
#include "engine/capture/letter_spacing.h"
#include "engine/capture/text_page.h"
#include "engine/glyph_names.h"
#include "foundation/bidi_text.h"

namespace {

// A pen jump longer than this share of the font size starts a new line.
constexpr float kNewLineJump = 0.9f;
// A shorter jump this close to the writing direction (cosine) and longer than kInferredBlankJump
// of the size stands for a blank, unless the line turns out letter-spaced there.
constexpr float kBlankDirection = 0.95f;
// The width of such a blank's box, in font size units before it.
constexpr float kBlankBoxWidth = -0.2f;
// The character code of a blank.
constexpr int kBlank = 32;
// A gap in a monospaced font at least this share of a character's cell holds a blank: the widths
// the document gives round a cell by a few hundredths, and letters spaced out by a whole cell
// read as letters apart on the page too.
constexpr float kWholeCellShare = 0.9f;
// A baseline rising or falling by less than this share of its run is level: rounding in a
// matrix, not a turn.
constexpr float kLevelSlope = 0.01f;
// The first control code after printable ASCII.
constexpr int kDelete = 0x7F;
// No combining mark comes before the block of combining diacritical marks.
constexpr int kFirstCombiningMark = 0x300;
// Glyphs a page may show. A dense page of small print shows some ten thousand; a page beyond
// this many is refused rather than left to fill the memory with words.
constexpr long kMaxPageGlyphs = 500000;

struct DeviceState {
  // The line being gathered takes its memory from the page it goes to.
  explicit DeviceState(TextPage* into) : page(into), line(into->blocks.get_allocator()) {}

  TextPage* page = nullptr;
  const PageFonts* fonts = nullptr;
  const CaptureSession* session = nullptr;      // the replay's ordinal and text suppression
  const ActualTextSpans* actualText = nullptr;  // the page's marked runs; may be null
  TextLine line;
  TextSpan span;
  std::vector<PenGap> gaps;  // the gaps between the line's glyphs so far
  float penX = -1, penY = -1;
  int lastChar = kBlank;
  int glyphIndex = 0;   // index of the glyph being added within its text object
  long pageGlyphs = 0;  // glyphs of the page so far
  bool tooManyGlyphs = false;
  long runChars = 0;     // characters the page's marked runs gave so far
  bool upright = false;  // the glyphs of the library's span being added stand upright
  // Soft masks being defined: their text only shapes a mask and is never shown on the page.
  int openMasks = 0;
  GlyphAdvanceCache advances;  // released when the device is dropped
  GlyphCharRecovery recovery;  // the same
};

struct CaptureTextDevice {
  fz_device super;
  DeviceState* state;
};

DeviceState& StateOf(fz_device* dev) { return *reinterpret_cast<CaptureTextDevice*>(dev)->state; }

struct FontMetrics {
  float ascender = 1;
  float descender = 0;
};

// A face whose ascender and descender lie further apart than this (ems) took them from its
// bounding box, which spans stray tall glyphs (a Type 1 CJK face without an ascent of its own
// gives 2.9 em), not its text: office faces' line boxes are under 1.5 em.
constexpr float kTallestTextBox = 1.6f;
// Such a face's text is boxed as the line of the CJK text faces that are most often embedded
// so (Noto and Source Han, Sans and Serif): 1.16 em above the baseline, 0.288 below.
constexpr float kEmBoxAscender = 1.16f;
constexpr float kEmBoxDescender = -0.288f;
// A descriptor's extent below this many ems is no line box (a descriptor of zeros, or of a face
// of capitals only, would box words flat).
constexpr float kShortestTextBox = 0.8f;

// The line box an embedded Type 1 or CFF face's document describes: such a face has no line
// metrics of its own, and the library's stand-in for them is its bounding box, which spans the
// tallest accents and the lowest descenders (1.33 em for a common Times clone, where its
// descriptor gives 1 em): lines set at 1.2 em would overlap. Only an extent of ordinary proportions
// is taken, ascent above the baseline and descent at or below it.
bool DescriptorLineBox(const PageFonts* fonts, fz_font* font, FT_Face face, FontMetrics& m) {
  if (FT_IS_SFNT(face) || FontNotEmbedded(fonts, font)) return false;
  float ascent = 0;
  float descent = 0;
  if (!DocumentFontExtent(fonts, font, ascent, descent)) return false;
  if (!(ascent > 0) || descent > 0 || ascent - descent < kShortestTextBox ||
      ascent - descent > kTallestTextBox) {
    return false;
  }
  m.ascender = ascent;
  m.descender = descent;
  return true;
}

FontMetrics MetricsOf(fz_context* ctx, fz_font* font, const PageFonts* fonts) {
  FontMetrics m;
  auto* face = static_cast<FT_Face>(fz_font_ft_face(ctx, font));
  if (face != nullptr) {
    if (FontNamesDecoded(fonts, font)) {
      m.ascender = face->ascender / 1000.0f;
      m.descender = face->descender / 1000.0f;
    } else if (DescriptorLineBox(fonts, font, face, m)) {
      // The document's own line box.
    } else if (face->units_per_EM != 0) {
      m.ascender = static_cast<float>(face->ascender) / face->units_per_EM;
      m.descender = static_cast<float>(face->descender) / face->units_per_EM;
      if (m.ascender - m.descender > kTallestTextBox) {
        m.ascender = kEmBoxAscender;
        m.descender = kEmBoxDescender;
      }
    }
  } else if (font->t3procs != nullptr && !fz_is_empty_rect(font->bbox)) {
    m.ascender = font->bbox.y1;
    m.descender = font->bbox.y0;
  }
  return m;
}

TextBox BoxOf(const GlyphPlacement& placement, fz_rect r, fz_matrix glyph) {
  const fz_rect t = placement.Box(r, glyph);
  return {t.x0, t.y0, t.x1, t.y1};
}

// A fresh span in the device's span, which keeps the room its characters had: spans come and go
// with every word and blank, and growing each one's characters anew cost several allocations.
void StartSpan(DeviceState& s, const TextStyle* style) {
  auto room = std::move(s.span.chars);
  room.clear();
  s.span = TextSpan{};
  s.span.chars = std::move(room);
  s.span.style = style;
  s.span.upright = s.upright;
  if (style != nullptr) std::copy(style->matrix, style->matrix + 6, s.span.matrix);
}

// Hands the line a copy of the span sized to its characters, in the page's memory (none for an
// empty span, which the line drops), so that the device's span keeps its room for the next one.
void AppendSpanCopy(DeviceState& s) {
  if (s.span.chars.empty()) return;
  AppendSpanToLine(*s.page, s.line, TextSpan(s.span, s.line.spans.get_allocator()));
}

void FlushLine(DeviceState& s, const TextStyle* style) {
  AppendSpanCopy(s);
  DropLetterSpacingBlanks(*s.page, s.line, s.gaps);
  s.gaps.clear();
  InsertLineIntoPage(*s.page, std::move(s.line));
  // A fresh line that keeps the page's memory.
  s.line.box = TextBox{};
  s.line.spans.clear();
  StartSpan(s, style);
}

void AddOneChar(DeviceState& s, TextStyle* style, int c, const TextBox& box) {
  if (c < kBlank || c == 0xA0 || c == 0x2029 || c == 0x3000) c = kBlank;
  if (c == 0x2024) c = 0x2E;
  if (s.span.style == nullptr) StartSpan(s, style);
  const bool lone_blank = s.span.chars.size() == 1 && s.span.chars.front().c == kBlank;
  if (style->newSpan == 1 || c == kBlank || lone_blank) {
    AppendSpanCopy(s);
    StartSpan(s, style);
    style->newSpan = 0;
  }
  s.span.chars.push_back({box, c, s.glyphIndex});
  s.span.box.Include(box);
  s.span.ordinal = s.session->replayOrdinal;
  s.span.suppress = s.session->suppressesText ? 1 : 0;
}

const char* LigatureParts(int c) {
  switch (c) {
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFB05:
    case 0xFB06: return "st";
    default: return nullptr;
  }
}

// Whitespace control codes a broken map may give a blank glyph.
bool IsWhitespaceControl(int c) { return c == '\t' || c == '\n' || c == '\r'; }

// The character recorded for character `c` of glyph `gid`: `c` itself when readable, a blank for
// a whitespace code (the document maps the glyph to a space of its own), else what the embedded
// font tells of the glyph, else -1: the character is left out and counted as unreadable. -1 (no
// character of its own: a later glyph of one character) stays as it is.
int ReadableCharOf(fz_context* ctx, DeviceState& s, fz_font* font, int gid, int c) {
  // Printable ASCII, most of what pages show, is readable without asking.
  if (c >= kBlank && c < kDelete) return c;
  if (c == -1 || IsReadableChar(c)) return c;
  if (IsWhitespaceControl(c)) return kBlank;
  const int recovered = gid >= 0 ? s.recovery.Recover(ctx, font, gid) : -1;
  if (recovered >= 0) return recovered;
  ++s.page->unreadableChars;
  return -1;
}

// Whether the font is a dingbats face, whose glyphs' names (a19, a20 ...) tell what they show.
bool IsDingbatsFont(fz_context* ctx, fz_font* font) {
  const char* name = fz_font_name(ctx, font);
  return name != nullptr && std::strstr(name, "Dingbats") != nullptr;
}

// The character recorded for a glyph of a dingbats font: the one its name stands for. The code
// the document drew it by is only its place in the font and may read as a letter or digit ("4"
// for a tick, as the library's own appearance of a ticked check box draws it).
int DingbatCharOf(fz_context* ctx, DeviceState& s, fz_font* font, int gid, int c) {
  const int named = gid >= 0 ? s.recovery.Recover(ctx, font, gid) : -1;
  if (named > kBlank) return named;
  return ReadableCharOf(ctx, s, font, gid, c);
}

// Slice k of n equal slices of the box, from its left.
TextBox SliceOf(const TextBox& box, int k, int n) {
  const float w = box.x1 - box.x0;
  TextBox slice = box;
  slice.x0 = box.x0 + k * w / n;
  slice.x1 = box.x0 + (k + 1) * w / n;
  return slice;
}

void AddChar(DeviceState& s, TextStyle* style, int c, const TextBox& box) {
  if (c == -1) return;
  const char* parts = LigatureParts(c);
  if (parts == nullptr) {
    AddOneChar(s, style, c, box);
    return;
  }
  const int n = static_cast<int>(std::char_traits<char>::length(parts));
  for (int j = 0; j < n; ++j) AddOneChar(s, style, parts[j], SliceOf(box, j, n));
}

// A glyph drawn for several characters that holds a right-to-left letter.
bool GlyphReadsLeftward(const fz_text_item* items, int n) {
  for (int j = 0; j < n; ++j) {
    if (items[j].ucs >= 0 && IsStrongRightToLeft(static_cast<char32_t>(items[j].ucs))) return true;
  }
  return false;
}

// Whether glyphs set by the matrix (glyph space to page) stand upright: the baseline runs left to
// right within kLevelSlope of level, and the glyphs' up is the page's up (page y grows down).
// A slanted face (a skewed matrix) stands upright too.
bool StandsUpright(const fz_matrix& m) {
  return m.a > 0 && m.d < 0 && std::fabs(m.b) <= kLevelSlope * m.a;
}

// Characters of marked runs' texts a page takes at most, twice as many as its glyphs: one glyph
// drawn over and over in one place would otherwise add a long text each time.
constexpr long kMaxPageRunChars = 2 * kMaxPageGlyphs;

// A glyph of a marked run whose baseline lies further than this share of the first glyph's box
// height from the first's is on another line (a run over a line's end).
constexpr float kRunOtherLine = 0.5f;

// The box the text of a marked run takes: the first glyph's box widened to every glyph of the run
// on its line, to where the pen stands after the last, when the glyphs stand upright; the first
// glyph's alone else.
TextBox RunBox(const DeviceState& s, const ActualTextSpan& run, TextBox first) {
  if (!s.upright) return first;
  const float baseline = run.glyphs.front().y;
  const float reach = kRunOtherLine * (first.y1 - first.y0);
  for (const ActualTextGlyph& glyph : run.glyphs) {
    if (std::fabs(glyph.y - baseline) > reach) continue;
    first.x0 = std::min({first.x0, glyph.x, glyph.endX});
    first.x1 = std::max({first.x1, glyph.x, glyph.endX});
  }
  return first;
}

// A character of a marked run's text as recorded: -1 (left out) for one no output can hold; a
// control code stays, to become a blank.
int RunChar(char32_t text) {
  const int c = static_cast<int>(text);
  return c >= kBlank && !IsReadableChar(c) ? -1 : c;
}

// Adds the text a marked run stands for, in slices of its box: from the right for text holding
// right-to-left letters, so that the line reads in the order it shows, as a ligature's characters
// do. Characters no output can hold are left out. Returns the last character added, -1 for none.
int AddRunText(DeviceState& s, TextStyle* style, const ActualTextSpan& run, const TextBox& box) {
  const std::u32string& text = run.text;
  s.runChars += static_cast<long>(text.size());
  if (s.runChars > kMaxPageRunChars) return -1;
  const int n = static_cast<int>(text.size());
  int last = -1;
  for (int k = 0; k < n; ++k) {
    const int j = run.readsLeftward ? n - 1 - k : k;
    const int c = RunChar(text[j]);
    AddChar(s, style, c, SliceOf(box, k, n));
    if (j == n - 1) last = c;
  }
  return last;
}

// One span of the library's text: glyphs of one font, matrix and writing mode.
void ExtractSpan(fz_context* ctx, DeviceState& s, TextStyle* style, const fz_text_span* span,
                 fz_matrix ctm) {
  if (span->len == 0) return;
  fz_matrix tm = span->trm;
  tm.e = 0;
  tm.f = 0;
  const FontMetrics metrics = MetricsOf(ctx, span->font, s.fonts);
  style->boxAscender = metrics.ascender;
  style->boxDescender = metrics.descender;
  const fz_matrix m = fz_concat(tm, ctm);
  s.upright = StandsUpright(m);
  const fz_point dir =
      fz_transform_vector(span->wmode ? fz_make_point(0, 1) : fz_make_point(1, 0), m);
  const float dirLength = PenDistance(dir.x, dir.y);
  const fz_point unit =
      dirLength > 0 ? fz_make_point(dir.x / dirLength, dir.y / dirLength) : fz_make_point(0, 0);
  const float size = fz_matrix_expansion(m);
  const GlyphPlacement placement(m, ctm);
  GlyphAdvanceCache::OfFont advances(s.advances, span->font, span->wmode);
  const bool monospaced = fz_font_is_monospaced(ctx, span->font) != 0;
  const bool dingbats = IsDingbatsFont(ctx, span->font);

  style->newSpan = 1;
  int i = 0;
  while (i < span->len) {
    const fz_text_item& item = span->items[i];
    style->newSpan = i == 0 ? 1 : 0;
    const fz_matrix g = placement.At(item.x, item.y);
    float dx = 0, dy = 0;
    if (!(s.penX == -1 && s.penY == -1)) {
      dx = s.penX - g.e;
      dy = s.penY - g.f;
    }
    const float dist = PenDistance(dx, dy);
    const bool continuesLine = !(s.penX == -1 && s.penY == -1) && !(dist > kNewLineJump * size);
    // A mark the document set back onto the letter before it (a vowel sign, an accent placed by
    // the font's positioning) belongs to that letter: the jump back to it is no blank.
    const bool markOnLetter = continuesLine && dx * unit.x + dy * unit.y > 0 &&
                              item.ucs >= kFirstCombiningMark &&
                              IsNonSpacingMark(static_cast<char32_t>(item.ucs));
    const int previousChar = s.lastChar;
    bool inferredBlank = false;
    if (dist > 0 && !markOnLetter) {
      if (!continuesLine) {
        FlushLine(s, style);
        s.lastChar = kBlank;
      } else if (std::fabs((dx / dist) * unit.x + (dy / dist) * unit.y) > kBlankDirection &&
                 dist > kInferredBlankJump * size && s.lastChar != kBlank) {
        AddChar(s, style, kBlank,
                BoxOf(placement,
                      fz_make_rect(kBlankBoxWidth, metrics.descender, 0, metrics.ascender), g));
        s.span.inferred = true;
        s.lastChar = kBlank;
        inferredBlank = true;
      }
    }
    const float advance = item.gid >= 0 ? advances.Advance(ctx, item.gid) : 0;
    if (continuesLine && size > 0 && !markOnLetter) {
      // The jump along the writing direction: dx, dy point from the glyph back to the pen.
      const float forward = -(dx * unit.x + dy * unit.y);
      // Only an inferred blank is judged as letter spacing: only its marks are looked at, and
      // only its width against a monospaced font's cell.
      s.gaps.push_back({forward / size, inferredBlank, previousChar == kBlank,
                        inferredBlank && GapBesidePunctuation(previousChar, item.ucs),
                        inferredBlank && monospaced && forward / size > advance * kWholeCellShare});
    }
    const TextBox glyphBox =
        BoxOf(placement, fz_make_rect(0, metrics.descender, advance, metrics.ascender), g);
    const float endX = g.e + dir.x * advance;
    const float endY = g.f + dir.y * advance;
    // A mark ending short of the pen leaves the pen after its letter.
    if (!markOnLetter || (endX - s.penX) * unit.x + (endY - s.penY) * unit.y > 0) {
      s.penX = endX;
      s.penY = endY;
    }

    int n = 1;
    while (i + n < span->len && span->items[i + n].gid < 0) ++n;
    const int first = s.glyphIndex;
    int last = -1;
    const ActualTextSpans::Hit marked = s.actualText != nullptr && item.gid >= 0
                                            ? s.actualText->Find(g.e, g.f, item.gid)
                                            : ActualTextSpans::Hit{};
    if (marked.span != nullptr && marked.span->charPerGlyph) {
      // A marked run of one character for each glyph: each glyph reads as its own.
      last = RunChar(marked.span->text[marked.index]);
      AddChar(s, style, last, glyphBox);
    } else if (marked.span != nullptr) {
      // The glyphs of another marked run read as the text the document gives for them: the
      // run's first glyph takes all of it, the others none of their own.
      if (marked.index == 0)
        last = AddRunText(s, style, *marked.span, RunBox(s, *marked.span, glyphBox));
    } else if (n == 1) {
      last = dingbats ? DingbatCharOf(ctx, s, span->font, item.gid, item.ucs)
                      : ReadableCharOf(ctx, s, span->font, item.gid, item.ucs);
      AddChar(s, style, last, glyphBox);
    } else {
      // The glyph's characters share its box in slices. Right-to-left ones (an Arabic ligature)
      // go from right to left, so that the line's text reads in the order it shows, as the
      // glyphs around it do.
      const bool leftward = GlyphReadsLeftward(span->items + i, n);
      for (int k = 0; k < n; ++k) {
        const int j = leftward ? n - 1 - k : k;
        s.glyphIndex = first + j;
        const int c =
            ReadableCharOf(ctx, s, span->font, span->items[i + j].gid, span->items[i + j].ucs);
        if (j == n - 1) last = c;
        AddChar(s, style, c, SliceOf(glyphBox, k, n));
      }
    }
    s.glyphIndex = first + n;
    if (last != -1) s.lastChar = last;
    i += n;
  }
}

// Extracts a whole text object. Returns false when out of memory or when the page shows too many
// glyphs (tooManyGlyphs then says so).
bool ExtractText(fz_context* ctx, DeviceState& s, const fz_text* text, fz_matrix ctm,
                 const double* color) noexcept {
  try {
    s.glyphIndex = 0;
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
      s.pageGlyphs += span->len;
      if (s.pageGlyphs > kMaxPageGlyphs) {
        s.tooManyGlyphs = true;
        return false;
      }
      fz_matrix tm = span->trm;
      tm.e = 0;
      tm.f = 0;
      const float size = fz_matrix_expansion(fz_concat(tm, ctm));
      TextStyle* style =
          color != nullptr
              ? LookupTextStyle(ctx, *s.page, span->font, size, span->wmode, color[0], color[1],
                                color[2])
              : LookupTextStyle(ctx, *s.page, span->font, size, span->wmode, kNoTextColor, 0, 0);
      if (color != nullptr || !style->matrixSet) {
        // The transform followed by the text matrix, as the extraction of words reads it.
        style->matrixSet = true;
        style->matrix[0] = ctm.a * tm.a + ctm.b * tm.c;
        style->matrix[1] = ctm.a * tm.b + ctm.b * tm.d;
        style->matrix[2] = ctm.c * tm.a + ctm.d * tm.c;
        style->matrix[3] = ctm.c * tm.b + ctm.d * tm.d;
        style->matrix[4] = ctm.e * tm.a + ctm.f * tm.c + tm.e;
        style->matrix[5] = ctm.e * tm.b + ctm.f * tm.d + tm.f;
      }
      ExtractSpan(ctx, s, style, span, ctm);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool Flush(DeviceState& s) noexcept {
  try {
    FlushLine(s, nullptr);
    return true;
  } catch (...) {
    return false;
  }
}

[[noreturn]] void ThrowOutOfMemory(fz_context* ctx) {
  fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory in text device");
}

// The library error for a text object ExtractText could not take.
[[noreturn]] void ThrowTextFailure(fz_context* ctx, const DeviceState& s) {
  if (s.tooManyGlyphs)
    fz_throw(ctx, FZ_ERROR_GENERIC, "the page shows more than %ld glyphs", kMaxPageGlyphs);
  ThrowOutOfMemory(ctx);
}

// Takes a text object the page shows (text that only shapes a soft mask is not shown), throwing
// the library's error when it cannot.
void TakeText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              const double* color) {
  DeviceState& s = StateOf(dev);
  if (s.openMasks > 0) return;
  if (!ExtractText(ctx, s, text, ctm, color)) ThrowTextFailure(ctx, s);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  float rgb[3] = {0, 0, 0};
  if (cs != nullptr) fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
  double blended[3];
  BlendTextColor(rgb, alpha, blended);
  TakeText(ctx, dev, text, ctm, blended);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
  TakeText(ctx, dev, text, ctm, nullptr);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
  TakeText(ctx, dev, text, ctm, nullptr);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                    fz_matrix ctm, fz_rect) {
  TakeText(ctx, dev, text, ctm, nullptr);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  TakeText(ctx, dev, text, ctm, nullptr);
}

void BeginMask(fz_context*, fz_device* dev, fz_rect, int, fz_colorspace*, const float*,
               fz_color_params) {
  ++StateOf(dev).openMasks;
}

void EndMask(fz_context*, fz_device* dev) {
  DeviceState& s = StateOf(dev);
  if (s.openMasks > 0) --s.openMasks;
}

void CloseDevice(fz_context* ctx, fz_device* dev) {
  if (!Flush(StateOf(dev))) ThrowOutOfMemory(ctx);
}

void DropDevice(fz_context* ctx, fz_device* dev) {
  auto* device = reinterpret_cast<CaptureTextDevice*>(dev);
  if (device->state != nullptr) {
    device->state->advances.Release(ctx);
    device->state->recovery.Release(ctx);
  }
  delete device->state;
  device->state = nullptr;
}

DeviceState* NewState(TextPage* page, const PageFonts* fonts, const CaptureSession& session,
                      const ActualTextSpans* actualText) noexcept {
  DeviceState* state = new (std::nothrow) DeviceState(page);
  if (state == nullptr) return nullptr;
  state->fonts = fonts;
  state->session = &session;
  state->actualText = actualText != nullptr && !actualText->Empty() ? actualText : nullptr;
  return state;
}

}  // namespace

void BlendTextColor(const float rgb[3], float alpha, double out[3]) {
  const int a = static_cast<int>(std::clamp(alpha, 0.0f, 1.0f) * 255);
  for (int i = 0; i < 3; ++i) {
    const int cb = static_cast<int>(std::clamp(rgb[i], 0.0f, 1.0f) * 255);
    const int c8 = std::min(255, (cb * 255) >> 8);
    out[i] = ((255 - a) * 255 + a * c8) / 255.0 / 255.0;
  }
}

fz_device* NewCaptureTextDevice(fz_context* ctx, TextPage* page, const PageFonts* fonts,
                                const CaptureSession& session, const ActualTextSpans* actualText) {
  DeviceState* state = NewState(page, fonts, session, actualText);
  if (state == nullptr) ThrowOutOfMemory(ctx);
  CaptureTextDevice* dev = nullptr;
  fz_try(ctx) { dev = fz_new_derived_device(ctx, CaptureTextDevice); }
  fz_catch(ctx) {
    delete state;
    fz_rethrow(ctx);
  }
  dev->state = state;
  dev->super.fill_text = FillText;
  dev->super.stroke_text = StrokeText;
  dev->super.clip_text = ClipText;
  dev->super.clip_stroke_text = ClipStrokeText;
  dev->super.ignore_text = IgnoreText;
  dev->super.begin_mask = BeginMask;
  dev->super.end_mask = EndMask;
  dev->super.close_device = CloseDevice;
  dev->super.drop_device = DropDevice;
  return &dev->super;
}
