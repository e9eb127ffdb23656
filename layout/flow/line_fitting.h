#pragma once
// Making each line occupy its PDF width in the output fonts: per word a horizontal scale, extra
// character spacing and extra width of the blanks after it, in the units word processors store
// (whole percent, 1/20 pt), carrying the rounding error from word to word. The same spreading
// serves whole lines, the tab segments of a line and the lines of floating text boxes.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "layout/flow/flow_units.h"
#include "layout/flow/line_measure.h"
#include "layout/flow/paragraph_alignment.h"
#include "model/flow_target.h"

// Where a line's spare room goes when its words measure narrower than the PDF's.
enum class LineRoom {
  kLettersAndBlanks,  // spread over the letters and the blanks (or left where a stand-in face is)
  kBlanksOnly,        // a full line of a justified paragraph: its blanks widen, its letters stay
};

// Fits one line so that it ends at `lineRight`. `adjustment` is taken off the room kept at the
// line's end; tab positions become relative to `originX`; a line followed by more text that a
// blank must part from it (`nextTakesBlank`: not CJK nor Thai running on) ends with a blank.
// `spareRoom` is how far past `lineRight` the reader has room before it would wrap the line (0
// where that is not known). A run split to take its carry gets its new head made in `arena`.
void FitLineToWidth(nsPDFData::NodeArena& arena, float lineRight, nsPDFData::CTextLine* line,
                    bool isLastLine, MismatchFonts& fonts, float originX,
                    TextMeasureCallback callback, bool nextTakesBlank, float adjustment,
                    FlowTarget target, LineRoom room = LineRoom::kLettersAndBlanks,
                    float spareRoom = 0);
// Whether a tab segment ends its line, which keeps a little slack at its end.
enum class SegmentPlace { kInside, kLineEnd };
// Fits a tab segment's words to where the segment stands; `letterSpaced`: its line holds
// letter-spaced words, which keep their own spacing.
void SpreadTabSegment(std::span<nsPDFData::CTextWord* const> words, int scale, SegmentPlace place,
                      bool letterSpaced, TextMeasureCallback callback);
// A new word made in `arena` holding the first `index` characters of `word`, which keeps the
// rest; the caller puts the new word before `word` in its line.
nsPDFData::CTextWord* SplitWordAt(nsPDFData::NodeArena& arena, std::size_t index,
                                  TextMeasureCallback callback, nsPDFData::CTextWord* word);
// (gap after the word - width) / width; 0 when the word is not in the line or is its last.
float GapExcessRatio(const nsPDFData::CTextLine* line, float width,
                     const nsPDFData::CTextWord* word);

// The adjustment handed to line fitting: 0.3 for a line ending more than 3 pt short of its
// paragraph's right extent, -0.3 for one reaching past the extent minus 0.4, else 0.
float LineEndAdjustment(float lineRight, float rightExtent);
// Fits every line of a formatted paragraph whose lines are its children; the full lines of a
// justified paragraph take their room in their blanks. `frame` is the room between the
// paragraph's indents, where that is known (a table cell's text): a line narrower than the reader
// needs it to be there has room to spare.
void FitParagraphLines(nsPDFData::NodeArena& arena, nsPDFData::CTextLine* paragraph, float originX,
                       float extraAdjustment, MismatchFonts& fonts, TextMeasureCallback callback,
                       FlowTarget target, std::optional<TextReach> frame);

// What the last word of a run without blanks does with the rounding carried up to it.
enum class LastWordCarry {
  kSplit,       // a word of four or more characters is split so its head takes one step more
  kShrink,      // a shrinking run takes one step off the word's spacing
  kLikeOthers,  // the same correction as any other word
};

// How the excess width of a run of words (a line, a tab segment, a floating line) is spread.
struct ExcessSpread {
  int scale = 100;       // horizontal scale of every word, whole percent
  float charRatio = 0;   // share of each word's measured width added as character spacing
  float spaceRatio = 0;  // share of each blank's measured width added to the blank
  float blankTotal = 0;  // measured width of the blanks between the words
  int spaceCount = 0;    // number of those blanks
  nsPDFData::CTextWord* lastSpaced = nullptr;        // the last word followed by blanks
  float singleBlankShrink = 2 * flow::kSpacingStep;  // off a shrinking blank that takes it all
  LastWordCarry lastWord = LastWordCarry::kSplit;
  bool correctGrowth = false;  // carried rounding is corrected when growing, not only shrinking
  bool lastBlankNeedsCarry =
      false;  // the last blank shrinks a step only past the blank carry limit
  // The line holds letter-spaced words, which keep their own spacing (OwnLetterSpacing) under
  // what is spread over the characters.
  bool keepsLetterSpacing = false;
};

// The line that holds a run's words and may take the head of its split last word, and the arena
// that head is made in.
struct SplittableLine {
  nsPDFData::CTextLine& line;
  nsPDFData::NodeArena& arena;
};

// Sets the words' scale, character spacing and blank adjustments. `line` (may be null) holds the
// words and receives the head of a split last word.
void SpreadExcess(std::span<nsPDFData::CTextWord* const> words, const ExcessSpread& spread,
                  const SplittableLine* line, TextMeasureCallback callback);
