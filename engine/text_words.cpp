// Word extraction: one word per usable span of the text page, grouped into lines, paragraphs and
// blocks, with vertical text set aside as floating items. Spans that are off the page, hidden
// under a later picture or shape, or inside a marked picture area give no word; the size of a
// word comes from its matrix unless that is implausible, and flat words are measured.
#include "engine/text_words.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_map>

#include "engine/blocks_by_top.h"
#include "engine/capture/capture_session.h"
#include "engine/capture/text_page.h"
#include "engine/doc_processor.h"
#include "engine/fonts/font_manager.h"
#include "engine/glyph_names.h"
#include "engine/upside_down_lines.h"
#include "foundation/font_service.h"
#include "foundation/text.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextPage;
using nsPDFData::CTextWord;

namespace {

// A span thinner than this (points) draws nothing worth a word.
constexpr float kMinSpanWidth = 0.1f;
// A span turned within this many degrees of a quarter turn is vertical text.
constexpr int kVerticalAngleTolerance = 10;
// Sizes from the text matrix outside this range (points) are distortions: the style's size is
// used instead.
constexpr float kMinMatrixSize = 5;
constexpr float kMaxMatrixSize = 100;
// A word flatter than this (points) gets its height from the measure.
constexpr float kFlatWordHeight = 0.1f;
// A span turned at least this many degrees off level (either way up), and not vertical, or
// slanted that much (an oblique made by shearing an upright face), lies on a tilted line: its
// words' upright boxes overlap, and only the breaks of the text part them.
constexpr int kTiltedAngle = 5;
// A CJK character standing for a word's text when its font is mapped once for all its words.
constexpr WChar kCjkSample = 0x4E00;

RectF BoxRect(const TextBox& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

bool InMarkedImageArea(const CTextPage& page, const RectF& span) {
  for (const CPageArea* area : page.markedImageAreas) {
    if (area == nullptr) continue;
    const RectF& r = area->rect;
    if (OverlapWidth(span, r) > span.width - 1 && OverlapHeight(span, r) > span.height - 1)
      return true;
  }
  return false;
}

bool Covers(const RectF& span, const RectF& r) { return RectCoveredBy(span, r); }

// `angle` (whole degrees, 0..359) lies off level and off upside down by kTiltedAngle or more.
bool IsTiltedAngle(int angle) {
  const int offLevel = std::min({angle % 180, 180 - angle % 180});
  return offLevel >= kTiltedAngle;
}

// An opaque picture or one of the shapes that hide text (TextHidingShapes) painted after the
// span covers it. A picture painted see-through or cut by a clip lets the text show.
bool IsSpanHidden(const CTextPage& page, const std::vector<const DrawGroup*>& shapes,
                  const RectF& span, int ordinal) {
  for (const ImageItem* image : page.images) {
    if (image->ordinal > ordinal && image->insideClip == 0 && image->seeThrough == 0 &&
        Covers(span, image->rect))
      return true;
  }
  for (const DrawGroup* group : shapes) {
    if (group->ordinal > ordinal && Covers(span, group->bounds)) return true;
  }
  return false;
}

bool SkipSpan(const CTextPage& page, const std::vector<const DrawGroup*>& shapes,
              const TextSpan& span) {
  if (span.number < 0 || span.suppress != 0) return true;
  const TextBox& b = span.box;
  if (b.x1 < 0 || b.y1 < 0) return true;
  if (b.x0 > page.rect.width || b.y0 > page.rect.height) return true;
  if (std::fabs(b.x1 - b.x0) < kMinSpanWidth) return true;
  const RectF r = BoxRect(b);
  return InMarkedImageArea(page, r) || IsSpanHidden(page, shapes, r, span.ordinal);
}

// A word of the span's kept characters, made in `arena`; null when every character was clipped
// away.
CTextWord* WordOfSpan(nsPDFData::NodeArena& arena, const TextSpan& span,
                      const CaptureSession& capture) {
  CTextWord* word = arena.Make<CTextWord>();
  word->rect.width = -1;
  // One code unit and box per character but outside the BMP: room made once, not grown.
  word->text.reserve(span.chars.size());
  word->charRects.reserve(span.chars.size());
  bool hidden = false;
  bool first = true;
  for (const TextChar& ch : span.chars) {
    if (capture.IsHiddenGlyph(span.ordinal, static_cast<std::uint16_t>(ch.glyphIndex))) {
      hidden = true;
      continue;
    }
    char32_t c = static_cast<char32_t>(ch.c);
    if (c == 0xAD) c = U'-';
    if (c == 0x2F00) c = 0x4E00;
    const RectF box = BoxRect(ch.box);
    word->AppendCodePoint(c, box);
    word->rect = first ? box : UnionRect(word->rect, box);
    first = false;
  }
  if (hidden && word->text.empty()) return nullptr;
  return word;
}

// Each character measured alone gives its box a height (a word drawn flat has none).
void MeasureFlatWord(CTextWord& word, TextMeasureCallback measure) {
  if (measure == nullptr) return;
  bool first = true;
  for (std::size_t i = 0; i < word.text.size() && i < word.charRects.size(); ++i) {
    float w = 0, h = 0;
    if (!measure(word.text.substr(i, 1), word.format.fontName, word.format.size,
                 word.format.bold != 0, word.format.italic != 0, w, h)) {
      continue;
    }
    RectF& box = word.charRects[i];
    box.width = w;
    box.height = h;
    word.rect = first ? box : UnionRect(word.rect, box);
    first = false;
  }
}

// Text painted twice in one place shows the colour painted last: a shadow is a lighter copy
// painted first and a little aside, under the text. The copy kept (the first, `shown`) takes the
// colour of the repeat (`top`) that was dropped.
void ShowColourPaintedLast(CTextWord& shown, const CTextWord& top) {
  shown.red = top.red;
  shown.green = top.green;
  shown.blue = top.blue;
  shown.alpha = top.alpha;
}

// State of one text line of the text page, and the last closed line across text lines.
struct LineState {
  CTextLine* line = nullptr;
  CTextLine* vertical = nullptr;
  CFloatItem* verticalItem = nullptr;
  CTextWord* previous = nullptr;
  bool decided = false;
  int angle = 0;
};

struct ClosedLine {
  CTextLine* line = nullptr;
  CTextLine* paragraph = nullptr;
  CTextLine* block = nullptr;
};

// Wraps a line into a new paragraph and block on the page, all three with the line's words' box.
// The page's blocks stay in top-to-bottom order while words are extracted (the duplicate search
// stops at the first block below a word).
ClosedLine PlaceLine(CTextPage& page, BlocksByTop& blocks, CTextLine* line) {
  const RectF r = LineRectFromWords(*line);
  CTextLine* paragraph = page.arena.Make<CTextLine>(nsPDFData::kTextParagraph);
  CTextLine* block = page.arena.Make<CTextLine>(nsPDFData::kTextBlock);
  line->rect = r;
  paragraph->rect = r;
  block->rect = r;
  paragraph->children.push_back(line);
  block->children.push_back(paragraph);
  blocks.Insert(block);
  return {line, paragraph, block};
}

class WordExtractor {
 public:
  WordExtractor(CTextPage& page, FontCoverage coverage, CDocProcessor& processor,
                const std::vector<const DrawGroup*>& hidingShapes, const PageFonts* fonts,
                const CaptureSession& capture)
      : page_(page),
        countCoverage_(coverage == FontCoverage::kCount),
        processor_(processor),
        hidingShapes_(hidingShapes),
        fonts_(fonts),
        capture_(capture),
        blocks_(page.blocks) {}

  void Run(const TextPage& textPage) {
    page_.images.sort(
        [](const ImageItem* a, const ImageItem* b) { return a->ordinal < b->ordinal; });
    const std::vector<LineTurn> turns = UpsideDownLineTurns(textPage);
    std::size_t lineIndex = 0;
    for (const TextBlock& block : textPage.blocks) {
      for (const TextLine& line : block.lines) {
        turn_ = turns[lineIndex++];
        state_ = LineState{};
        state_.line = page_.arena.Make<CTextLine>(nsPDFData::kTextLine);
        state_.line->firstItemNo = -1;
        // The text breaks before a line's first span and after a span of blanks.
        bool breakBefore = true;
        for (const TextSpan& span : line.spans) {
          if (span.number < 0) {
            breakBefore = true;
            continue;
          }
          AddSpan(span, breakBefore);
          breakBefore = false;
        }
        EndLine();
      }
    }
  }

 private:
  // What a word takes from its font alone: the name it is known by and the emphasis that the
  // font's flags or names give.
  struct FontFace {
    FontName name;
    bool bold = false;
    bool italic = false;
  };

  // What the font manager made of a font for a word: the names and emphasis the word takes, and
  // whether it waits for the page's CJK fallback face.
  struct MappedFace {
    FontName fontName;
    FontName fontFamily;
    FontName sourceFontName;
    bool bold = false;
    bool italic = false;
    bool waitsForCjkFace = false;
    FaceChoice choice;
    // The box of the face the output names, as shares of an em: looked up at the first word of a
    // font that the document does not embed (see RefitStandInBox).
    bool boxLooked = false;
    bool hasBox = false;
    float boxAscender = 0;
    float boxDescender = 0;
  };

  // The manager's answer depends on the font, the emphasis asked for and whether the word holds
  // a CJK character, never on the rest of the word's text.
  struct MappingKey {
    const fz_font* font = nullptr;
    bool bold = false;
    bool cjk = false;
    bool operator==(const MappingKey&) const = default;
  };
  struct MappingKeyHash {
    std::size_t operator()(const MappingKey& k) const {
      return std::hash<const void*>()(k.font) ^ (k.bold ? 1u : 0u) ^ (k.cjk ? 2u : 0u);
    }
  };

  // The face of a font, worked out at its first span: a page of many short spans in a few fonts
  // would otherwise look up and convert the same names for every word.
  const FontFace& FaceOf(fz_font* font) {
    const auto known = faces_.find(font);
    if (known != faces_.end()) return known->second;
    const char* documentName = DocumentFontName(fonts_, font);
    const std::string libraryName = font != nullptr ? font->name : "";
    const std::string pdfName = documentName != nullptr ? documentName : libraryName;
    FontFace face;
    WString name;
    AnsiToWide(pdfName, name);
    face.name = std::move(name);
    face.bold = (font != nullptr && font->flags.is_bold) || IsBoldFontName(libraryName) ||
                IsBoldFontName(pdfName);
    face.italic = (font != nullptr && font->flags.is_italic) || IsItalicFontName(libraryName) ||
                  IsItalicFontName(pdfName);
    return faces_.emplace(font, std::move(face)).first->second;
  }

  // `breakBefore`: the span starts its line or follows a span of blanks.
  void AddSpan(const TextSpan& span, bool breakBefore) {
    if (span.style == nullptr || SkipSpan(page_, hidingShapes_, span)) return;
    CTextWord* word = WordOfSpan(page_.arena, span, capture_);
    if (word == nullptr) return;
    // Whether the span was hidden was asked where the page shows it; the word stands where it
    // reads the right way up.
    TurnWord(*word, turn_);
    const TextStyle& style = *span.style;
    if (span.upright && !turn_.turned) word->baseline = BaselineOf(*word, style);
    fz_font* font = style.font;
    const FontFace& fontFace = FaceOf(font);
    // With a font manager the word takes the manager's name below; a name copied here first
    // would cost a shared count's increment and decrement for nothing.
    if (processor_.FontManager() == nullptr) word->format.fontName = fontFace.name;

    const float* m = span.matrix;
    int angle = SpanAngle(m[0], -m[1], -m[2], m[3]);
    const bool vertical = std::abs(angle - 90) < kVerticalAngleTolerance ||
                          std::abs(angle - 270) < kVerticalAngleTolerance;
    if (vertical && word->charRects.size() > 1 && !state_.decided) {
      angle = word->charRects[1].y < word->charRects[0].y ? 90 : 270;
      state_.decided = true;
    }
    // Floating vertical text is turned by a quarter either way.
    if (vertical) state_.angle = std::abs(angle - 90) < kVerticalAngleTolerance ? 90 : 270;
    if (breakBefore && !vertical && IsTiltedAngle(angle)) word->tiltedAfterBreak = 1;

    float size = std::fabs(vertical ? m[2] : m[3]);
    if (size < kMinMatrixSize || size > kMaxMatrixSize) size = style.size;
    word->format.size = RoundWordSize(size);
    word->red = std::clamp(style.red, 0.0, 255.0);
    word->green = std::clamp(style.green, 0.0, 255.0);
    word->blue = std::clamp(style.blue, 0.0, 255.0);
    if (const CaptureSession::OutlinedRun* outlined = capture_.OutlinedRunAt(span.ordinal)) {
      word->red = outlined->rgb[0];
      word->green = outlined->rgb[1];
      word->blue = outlined->rgb[2];
    }
    word->alpha = 255.0;
    word->itemNo = span.number;
    if (state_.line->firstItemNo < 0) state_.line->firstItemNo = span.number;

    bool bold = fontFace.bold;
    bool italic = fontFace.italic;
    if (!bold && capture_.IsFakeBold(span.ordinal)) bold = true;
    MappedFace* namedFace = nullptr;  // the face the output names for a font not embedded

    if (processor_.FontManager() != nullptr) {
      if (!processor_.Settings().fontOverride.empty()) {
        if (override_.empty()) override_ = processor_.Settings().fontOverride;
        word->format.fontName = override_;
        word->format.fontFamily = override_;
        bold = false;
        italic = false;
      } else {
        MappedFace& mapped = MappedFaceOf(font, fontFace, bold, ContainsCjkChar(word->text));
        if (!mapped.waitsForCjkFace && FontNotEmbedded(fonts_, font)) namedFace = &mapped;
        word->format.fontName = mapped.fontName;
        word->format.fontFamily = mapped.fontFamily;
        word->format.sourceFontName = mapped.sourceFontName;
        word->format.faceOrigin = mapped.choice.origin;
        word->format.faceClass = mapped.choice.faceClass;
        bold = mapped.bold;
        italic = mapped.italic;
        if (mapped.waitsForCjkFace && countCoverage_)
          processor_.FontManager()->CountFontCoverage(word->text, word);
      }
    }
    word->format.bold = bold ? 1 : 0;
    word->format.italic = italic ? 1 : 0;
    if (namedFace != nullptr && span.upright) RefitStandInBox(*word, style, *namedFace);

    if (word->rect.height < kFlatWordHeight) MeasureFlatWord(*word, processor_.MeasureCallback());

    if (vertical) {
      AddVertical(word);
    } else {
      AddHorizontal(word);
    }
  }

  // The font manager's mapping of the font for a word asking for `bold` (the italic comes from
  // the font alone), made at the first such word. Coverage of CJK words is counted by the caller,
  // word by word.
  MappedFace& MappedFaceOf(fz_font* font, const FontFace& fontFace, bool bold, bool cjk) {
    const MappingKey key{font, bold, cjk};
    const auto known = mapped_.find(key);
    if (known != mapped_.end()) return known->second;
    const int flagBits = DocumentFontFlags(fonts_, font);
    const FontDescriptorFlags descriptor =
        flagBits >= 0 ? DescriptorFlagsFromBits(flagBits) : FontDescriptorFlags{};
    WString fontName = fontFace.name;
    WString fontFamily;
    WString sourceFontName;
    MappedFace mapped;
    mapped.bold = bold;
    mapped.italic = fontFace.italic;
    std::uint8_t isCjk = 0;
    // A text of one CJK character (or none) stands for the word's: only that matters here. No
    // word is given, so nothing is counted.
    const WString sample = cjk ? WString(1, kCjkSample) : WString();
    processor_.FontManager()->MapFontName(fontName, fontFamily, nullptr, sourceFontName,
                                          mapped.bold, mapped.italic, isCjk, sample,
                                          FontCoverage::kLeave, descriptor, &mapped.choice);
    mapped.fontName = std::move(fontName);
    mapped.fontFamily = std::move(fontFamily);
    mapped.sourceFontName = std::move(sourceFontName);
    mapped.waitsForCjkFace = isCjk != 0;
    return mapped_.emplace(key, std::move(mapped)).first->second;
  }

  // The boxes of an upright span's glyphs reach the face's ascender above the baseline and its
  // descender below it: the baseline lies the ascender's share of the box's height below its top.
  static float BaselineOf(const CTextWord& word, const TextStyle& style) {
    const float painted = style.boxAscender - style.boxDescender;
    if (!(painted > 0)) return std::numeric_limits<float>::quiet_NaN();
    return word.rect.y + word.rect.height * style.boxAscender / painted;
  }

  // A font the document names without embedding it was painted by the library's own face, whose
  // ascender and descender boxed the word. The output sets the word in the face its name maps to,
  // and the layout places the word's line by that face's box: so the word is boxed by that face,
  // on the same baseline. Boxed by the library's face, an upright word's line landed up to a point
  // higher than the source's (the library's Helvetica reaches 0.99 em above the baseline, the
  // face printed for it 0.91). Only upright words (on a turned page too) are boxed anew: the
  // boxes of turned text are read across, not by their tops.
  void RefitStandInBox(CTextWord& word, const TextStyle& style, MappedFace& face) {
    if (!face.boxLooked) {
      face.boxLooked = true;
      face.hasBox = FontService::Instance().BoxShares(face.fontName, word.format.bold != 0,
                                                      word.format.italic != 0, face.boxAscender,
                                                      face.boxDescender) &&
                    face.boxAscender > face.boxDescender;
    }
    const float painted = style.boxAscender - style.boxDescender;
    if (!face.hasBox || !(painted > 0)) return;
    const float em = word.rect.height / painted;
    const float shift = (style.boxAscender - face.boxAscender) * em;
    const float height = (face.boxAscender - face.boxDescender) * em;
    word.rect.y += shift;
    word.rect.height = height;
    for (RectF& box : word.charRects) {
      box.y += shift;
      box.height = height;
    }
  }

  void AddVertical(CTextWord* word) {
    if (state_.vertical != nullptr) {
      if (!state_.decided) {
        const CTextBase* first = state_.vertical->words.front();
        state_.angle = first->rect.y > word->rect.y ? 90 : 270;
        state_.decided = true;
        state_.verticalItem->rotation = state_.angle;
      }
      state_.vertical->words.push_back(word);
      return;
    }
    state_.vertical = page_.arena.Make<CTextLine>(nsPDFData::kTextLine);
    state_.vertical->firstItemNo = word->itemNo;
    state_.vertical->words.push_back(word);
    CFloatItem* item = page_.arena.Make<CFloatItem>();
    item->object = state_.vertical;
    item->rotation = state_.angle;
    page_.floatItems.push_back(item);
    state_.verticalItem = item;
  }

  void AddHorizontal(CTextWord* word) {
    if (state_.vertical != nullptr) {
      // Everything after vertical text in a text line goes with it.
      state_.vertical->words.push_back(word);
      return;
    }
    // Blocks ending less than the least overlap below the word's top cannot hold its
    // duplicate: on a page of tight rows the search then leaves the row above alone.
    const auto from = blocks_.FirstReaching(word->rect.y + kMinDuplicateBlockOverlap);
    CTextWord* repeated = nullptr;
    if (RemoveDuplicatedText(*word, page_, from, *state_.line, lineChars_, &repeated) &&
        word->text.empty()) {
      if (repeated != nullptr) ShowColourPaintedLast(*repeated, *word);
      if (countCoverage_ && processor_.FontManager() != nullptr)
        processor_.FontManager()->RemovePendingWord(word);
      return;
    }
    if (!state_.line->words.empty() &&
        !ContinuesLine(*word, *state_.previous, processor_.MeasureCallback())) {
      PlaceLine(page_, blocks_, state_.line);
      state_.line = page_.arena.Make<CTextLine>(nsPDFData::kTextLine);
      state_.line->firstItemNo = word->itemNo;
      last_ = ClosedLine{};
    }
    state_.line->words.push_back(word);
    state_.previous = word;
  }

  void EndLine() {
    if (state_.vertical != nullptr) {
      state_.vertical->rect = LineRectFromWords(*state_.vertical);
      state_.verticalItem->rect = state_.vertical->rect;
      last_ = ClosedLine{};
    }
    CTextLine* line = state_.line;
    state_.line = nullptr;
    if (line->words.empty()) return;
    line->rect = LineRectFromWords(*line);
    if (last_.line != nullptr &&
        ContinuesPreviousLine(*line, *last_.line, processor_.MeasureCallback())) {
      JoinLine(line, last_);
      return;
    }
    const ClosedLine row = RightToLeftRowOf(*line);
    if (row.line != nullptr) {
      JoinLine(line, row);
      last_ = row;
      return;
    }
    last_ = PlaceLine(page_, blocks_, line);
  }

  // Moves the line's words to the end of the closed line; the emptied line is left behind.
  void JoinLine(CTextLine* line, const ClosedLine& into) {
    into.line->words.splice(into.line->words.end(), line->words);
    const RectF r = LineRectFromWords(*into.line);
    const float oldTop = into.block->rect.y;
    into.line->rect = r;
    into.paragraph->rect = r;
    into.block->rect = r;
    blocks_.Moved(into.block, oldTop);
  }

  // The page's line that right-to-left text of the line continues on its row, wherever the text
  // page set it; none when there is no such line.
  ClosedLine RightToLeftRowOf(const CTextLine& line) {
    // A block ending above the line shares no row with it, unless a height is negative.
    const bool upright = line.rect.height >= 0;
    // Whether the line holds a right-to-left letter, found out at the first line of its row
    // that it is compared with: unknown until then.
    std::optional<bool> holdsRightToLeft;
    auto from = upright ? blocks_.FirstReaching(line.rect.y) : page_.blocks.cbegin();
    for (auto it = from; it != blocks_.End(); ++it) {
      CTextBase* item = *it;
      // The blocks are in top-to-bottom order: none further on reaches the line's row.
      if (item->rect.y > line.rect.y + line.rect.height) break;
      CTextLine* block = nsPDFData::AsLine(item);
      if (block == nullptr || block->children.size() != 1) continue;
      CTextLine* paragraph = nsPDFData::AsLine(block->children.front());
      if (paragraph == nullptr || paragraph->children.size() != 1) continue;
      CTextLine* other = nsPDFData::AsLine(paragraph->children.front());
      if (other == nullptr || other->kind != nsPDFData::kTextLine) continue;
      if (!holdsRightToLeft) holdsRightToLeft = HoldsRightToLeftLetter(line);
      if (ContinuesRightToLeftRow(line, *other, processor_.MeasureCallback(), *holdsRightToLeft))
        return {other, paragraph, block};
    }
    return {};
  }

  CTextPage& page_;
  bool countCoverage_;
  CDocProcessor& processor_;
  const std::vector<const DrawGroup*>& hidingShapes_;
  const PageFonts* fonts_;
  const CaptureSession& capture_;  // the hidden glyphs and fake-bold runs of the page's replays
  BlocksByTop blocks_;             // the page's blocks, kept in order of top
  LineState state_;
  LineTurn turn_;  // the half turn of the text line being read (none for one that reads upright)
  ClosedLine last_;
  LineCharIndexes lineChars_;  // the characters of the lines searched for repeated text
  // The faces of the page's fonts met so far; the text page holds its fonts while it is read.
  std::unordered_map<const fz_font*, FontFace> faces_;
  // The font manager's mappings met so far, and the name set to replace every font, if any.
  std::unordered_map<MappingKey, MappedFace, MappingKeyHash> mapped_;
  FontName override_;
};

}  // namespace

void ExtractTextWords(CTextPage& page, FontCoverage coverage, CDocProcessor& processor,
                      const TextPage& textPage, const std::vector<const DrawGroup*>& hidingShapes,
                      const PageFonts* fonts, const CaptureSession& capture) {
  WordExtractor(page, coverage, processor, hidingShapes, fonts, capture).Run(textPage);
}
