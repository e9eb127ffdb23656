#pragma once
// The rich text of a workbook cell: one run per word with its font, size, emphasis and colour,
// the gaps between words as measured spaces, and the test that makes a one-word cell a number.
// The runs are UTF-8 markup; the words' text is converted as it is escaped.
#include <string>
#include <string_view>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "model/text_word.h"

// Runs without kept formatting are written, and measured, at this size (points).
constexpr float kPlainRunSize = 10.0f;

// What the run builders measure with and how they join lines.
struct RunMeasureContext {
  TextMeasureCallback measureText = nullptr;
  bool breakBetweenLines = true;  // the lines of a multi-line cell end in a line break
  bool padFirstWord = false;      // the gap before a line's first word becomes spaces too
};

struct TextExtent {
  float width = 0;
  float height = 0;
};

// Width and line height of the text in points; zero when there is no measuring function.
TextExtent MeasureRunText(const RunMeasureContext& context, const WString& text,
                          const WString& fontName, float size, bool bold, bool italic);

// Spaces for the gap from `prevEnd` to `x`: as many whole space widths as fit, at least one.
// `gap` receives x - prevEnd.
std::string GapToSpaces(float x, float prevEnd, float spaceWidth, float& gap);

// True when the text is not empty and holds only the digits 0..9.
bool IsAllDigits(const std::string& text);
// A one-word cell that a number cell can show as the page does: the value it stores, and the
// number format that shows the same digits (empty when the general format already does).
struct CellNumber {
  std::string value;
  std::string format;
};
// Reads a decimal number (optional "-", digits, optional "." and digits; the whole part may be
// grouped by thousands separators, "78,924.54") of at most 15 significant digits. Text whose
// number would read differently stays text and gives false: a leading "+" or leading zeros
// ("007") that a number cannot show, a point without digits after it. Trailing zeros of the
// fraction ("0.50") and thousands separators are kept by the format. Longer digit strings
// (account numbers, codes) stay text, as a number would lose their last digits.
bool ReadCellNumber(const WString& text, CellNumber& number);

// The style of one run as the workbook writes it.
struct RichRunStyle {
  // As the page names it; a view of the name in the word's format, which outlives the style.
  std::u16string_view fontName;
  float size = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool doubleUnderline = false;
  bool strike = false;
  double red = 0, green = 0, blue = 0;  // fractions 0..1
};

// The style of a run of that format and colour (fractions 0..1), or of a word's.
RichRunStyle RunStyleOf(const CharFormat& format, double red, double green, double blue);
RichRunStyle RunStyleOf(const nsPDFData::CTextWord& word);

// Whether runs keep the page's formatting; a plain run is 10 points black.
enum class RunFormatting { kPlain, kKept };
// Whether a run is the last of a line followed by another in the same cell: it then ends in a
// line break where the context breaks between lines.
enum class RunLineEnd { kNone, kBreak };

// One r element holding the run's properties and its text (`text` is markup, already escaped).
// The same in two halves around text appended between them: the r element's start, its
// properties and the t element's start; then the line break and the ends of both elements.
void AppendRichRunStart(std::string& out, const RichRunStyle& style, RunFormatting formatting);
void AppendRichRunEnd(std::string& out, const RunMeasureContext& context, RunLineEnd end);
std::string MakeRichRun(const RunMeasureContext& context, const RichRunStyle& style,
                        const std::string& text, RunFormatting formatting, RunLineEnd end);

// Where a word's run stands on its line.
// What goes before a word: spaces for its gap on the page, or, in a line put into reading order
// (whose places tell no gaps), one blank or nothing.
enum class RunGap { kMeasured, kOneBlank, kNone };

struct WordRunPlace {
  bool first = false;         // the line's first word: its gap pads only when the context says
  bool prependSpace = false;  // a blank goes before the word when no gap pads it
  RunLineEnd end = RunLineEnd::kNone;
  RunGap gap = RunGap::kMeasured;
};

// The run of one word: the spaces for the gap before it (measured in the line's first word's
// font; none when it touches `previous`, the run before it on its line, as pieces of one word
// do), its escaped text, its style. `gap` receives the gap before it.
std::string BuildWordRun(const RunMeasureContext& context, RunFormatting formatting,
                         const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& firstWord,
                         const nsPDFData::CTextWord* previous, float prevEnd, float& gap,
                         const WordRunPlace& place);
