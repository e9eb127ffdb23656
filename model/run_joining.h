#pragma once
// How the runs of a line and the lines of a paragraph join into plain text. A word drawn in
// pieces (kerning pairs, small capitals, a change of face inside the word) arrives as runs whose
// boxes touch, while a blank on the page leaves a gap of a good part of a blank's width: the gap
// alone tells whether a blank goes between two runs. Every writer that turns runs into text
// (plain text, e-books, sheet cells, picture descriptions) takes the same decision.
#include "foundation/wstring.h"
#include "model/geometry.h"
#include "model/text_line.h"
#include "model/text_word.h"

namespace nsPDFData {

// A run boxed `next` continues one boxed `previous` without a blank: the boxes are apart by less
// than a small share of `size` (the smaller text size of the two) or overlap, across the page or,
// for upright lines, down or up it. Without a size they touch only when the boxes do.
bool BoxesTouch(const RectF& previous, const RectF& next, float size);

// Whether two runs the page drew apart, other text drawn between them, stand apart however close
// they come: text set beside other text (a text box against a column, a form's value against its
// label) meets it only by chance, while the pieces of one word drawn apart abut to a rounding.
// Runs drawn apart that overlap well (a note laid over a line) stand apart too.
bool DrawnApartBeside(const CTextWord& previous, const CTextWord& next);
// The same for runs given by their places in the content order (negative where not known), their
// boxes and the smaller of their text sizes.
bool DrawnApartBeside(int previousItem, const RectF& previous, int nextItem, const RectF& next,
                      float size);

// `next` continues `previous` without a blank: the boxes are apart by less than a small share of
// the smaller text size (or overlap), across the page or, for upright lines, down or up it, and
// the runs are not drawn apart beside each other (DrawnApartBeside). Runs without a size touch
// only when their boxes do. Two recognised words (each with a blank of its own) never touch, nor
// do words of a tilted line that the text breaks apart (DrawnApartBeside cannot tell them).
bool RunsTouch(const CTextWord& previous, const CTextWord& next);

// Whether a blank goes between two runs that follow each other in `line`. Runs in a line's
// reading order as the page shows it blank where they do not touch (RunsTouch). A line put into
// reading order right to left, or a right-to-left run in one, no longer stands in the page's
// order: a bracket drawn beside the line's last word may read before its first. There the
// blanks the ordering kept after each run (`spacesAfter`) decide.
bool BlankBetweenRuns(const CTextLine& line, const CTextWord& previous, const CTextWord& next);
// Whether the line's runs stand in reading order rather than the page's: a line put into order
// right to left, or one holding a right-to-left run. Their places on the page tell no gaps.
bool ReadsInLogicalOrder(const CTextLine& line);

// Whether a line ending in `last` runs on into the next line, starting with `first`, with nothing
// between them: CJK on either side, or on both sides a script written without blanks between
// words (Thai, Lao, Myanmar, Khmer), whose lines end between two words far more often than at
// one of their few blanks.
bool LinesRunOnUnspaced(char16_t last, char16_t first);

// What goes between the last run of a line and the first run of the next line of a paragraph.
enum class LineJoin {
  kBlank,       // one blank
  kDirect,      // nothing: CJK or Thai text runs on without blanks (LinesRunOnUnspaced)
  kDropHyphen,  // the word broken at the line end goes on: its hyphen goes, nothing between
  kKeepHyphen,  // an address broken at one of its own hyphens goes on: the hyphen stays
};
LineJoin JoinOfLines(const CTextWord& lineEnd, const CTextWord& nextStart);

// What goes between a paragraph's `line` and the next line starting with `nextStart`: as
// JoinOfLines says for the line's last run, or, when that run is a hyphen alone touching a run
// that ends in a letter (a hyphen drawn apart from its word), as it says for the two together.
LineJoin JoinOfLineEnd(const CTextLine& line, const CTextWord& nextStart);

// Whether the paragraph's `line` ends in a word broken at its hyphen that goes on at the start of
// `nextLine` (the paragraph's next line, or null): JoinOfLineEnd says kDropHyphen. Word
// processors are given such a hyphen as an optional one, shown only where the reader ends a line
// at it, so that a paragraph wrapped anew reads the word whole.
bool EndsInBrokenWord(const CTextLine& line, const CTextLine* nextLine);

// Whether the paragraph's `line` ends in a web or mail address broken after one of its own
// hyphens that goes on at the start of `nextLine` (may be null): JoinOfLineEnd says kKeepHyphen.
// Nothing may come between the two pieces, the hyphen stays.
bool EndsInBrokenAddress(const CTextLine& line, const CTextLine* nextLine);

// Appends the line's runs, one blank between runs that do not touch; never two blanks in a row.
void AppendLineText(WString& out, const CTextLine& line);

// Appends the lines of a paragraph as one line of text: the runs of each line as AppendLineText
// does, the lines joined as JoinOfLines says.
void AppendParagraphText(WString& out, const std::vector<const CTextLine*>& lines);

// The lines under a container in reading order: a container with words is a line; a container
// without words is looked into; tables are left out.
void CollectTextLines(const CTextBase* node, std::vector<const CTextLine*>& lines);

}  // namespace nsPDFData
