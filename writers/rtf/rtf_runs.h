#pragma once
// Runs of text: font, size, colour, bold and italic as control words, and the groups that stay
// open across consecutive runs with the same hyperlink, underline, strike-through or
// highlight. Everything a run opens is closed at the end of its line.
#include <memory>
#include <string>
#include <string_view>

#include "model/char_format.h"
#include "model/line_baseline.h"
#include "model/link_item.h"

// How one run looks; colour numbers are RTF colour-table numbers (entry 0 is automatic).
struct RtfRunFormat {
  int font = 0;
  float size = 0;
  int color = 0;
  bool bold = false;
  bool italic = false;
  bool link = false;
  LinkKind linkKind = kNoLink;
  std::string linkTarget;  // escaped already
  bool underline = false;
  UnderlineKind underlineKind = kUnderlineNone;
  int underlineColor = 0;
  bool strike = false;
  StrikeKind strikeKind = kStrikeNone;
  bool highlight = false;
  int highlightColor = 0;
  // Right-to-left text: readers take its face and size from the associated (complex-script)
  // properties, which only count after "\\rtlch".
  bool rightToLeft = false;
  // Text of East Asian characters: readers take its face from the associated double-byte
  // properties ("\\dbch\\af"), and without them set it in their own default Asian face.
  bool eastAsian = false;
  // The document set the run with its face's pair kerning. Readers differ in what they do when
  // the document says nothing (some kern every run), so every line states it either way.
  bool kerned = false;
  // A superscript or a subscript, whose size is its line's text size: readers shrink it
  // themselves. Unlike the groups, the control word holds on until changed: a line's last run
  // sets it back.
  nsPDFData::RunShift shift = nsPDFData::RunShift::kOnLine;
};

// Pages converted from text: the spacing, scale and what follows the word.
struct RtfRunSpacing {
  float charSpacing = 0;
  int scale = 100;
  float tabPosition = 0;  // above 0: a tab follows the text (its stop is the paragraph's)
  int spacesAfter = 0;
  float spaceSpacing = 0;
  int spaceScale = 100;
};

// The state of the line being written, within one page.
struct RtfRunState {
  std::unique_ptr<RtfRunFormat> lastFormat;
  int runCounter = 1;
  bool forced = false;
  // Recognised pages: a vertical space below a few points, waiting to become "\sb".
  bool pendingSpace = false;
  float pendingValue = 0;
  // The direction the characters written last were given ("\\rtlch" or the default
  // "\\ltrch"); unlike the look of runs, it holds on across lines and paragraphs.
  bool rightToLeft = false;
  // A group closed after right-to-left text was written: readers are back to the direction the
  // group opened with, which may not be rightToLeft, so the next run states its own.
  bool directionUnsure = false;
  bool wroteRightToLeft = false;

  // The line is done: nothing of its format is assumed on the next line.
  void EndLine() {
    lastFormat.reset();
    runCounter = 1;
  }
};

// "{\field{\fldinst{ HYPERLINK target }}{\fldrslt " (with "mailto:" for a mail link).
std::string BuildHyperlinkFieldStart(LinkKind kind, const std::string& target);
// One run of a page converted from text (`text` escaped already), appended to `out` or as a
// string. `lineWordCount` closes the groups at the line's end.
void AppendRun(std::string& out, RtfRunState& state, const RtfRunFormat& format,
               std::string_view text, int lineWordCount, const RtfRunSpacing& spacing);
std::string BuildRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                     int lineWordCount, const RtfRunSpacing& spacing);
// One run of a recognised page: `gap` (blanks or a tab) comes before the control words, and a
// blank separates the control words from the text only when any were written.
std::string BuildOcrRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                        int lineWordCount, const std::string& gap);
