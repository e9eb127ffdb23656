#pragma once
// Words from the text page: one word per usable span, grouped into one block holding one
// paragraph holding one line per text line, with neighbours split or joined by measured gaps and
// vertical text set aside as floating items. Text that does not show on the rendered page
// (clipped glyphs, text under later pictures or shapes, the repeat of fake bold, duplicated
// characters) is dropped on the way.
#include <list>
#include <string>
#include <vector>

#include "engine/fonts/font_coverage.h"
#include "engine/line_char_index.h"
#include "model/page_model.h"

class CaptureSession;
class CDocProcessor;
class CFontManager;
struct TextPage;
struct PageFonts;

// Fills `page` with words, blocks and floating items from `textPage`; `coverage` says whether
// the font manager counts CJK coverage (page conversions do, previews not). A span under one of
// `hidingShapes` or an opaque picture painted after it is left out. The page's drawing groups,
// pictures and marked image areas must be in place; `fonts` (may be null) gives the fonts' names
// as the document spells them; `capture` is the session of the page's replays, whose hidden glyphs
// are left out and whose fake-bold runs make bold words. Uses the processor's font manager, font
// override and measuring.
void ExtractTextWords(nsPDFData::CTextPage& page, FontCoverage coverage, CDocProcessor& processor,
                      const TextPage& textPage, const std::vector<const DrawGroup*>& hidingShapes,
                      const PageFonts* fonts, const CaptureSession& capture);

// Gives the page's CJK words (the font manager's list) one fallback face that covers them.
void ChooseFallbackFonts(nsPDFData::CTextPage& page, CFontManager& manager);
// Every word in a font whose CJK words received a fallback face receives it too.
void ApplyFontSubstitutions(nsPDFData::CTextPage& page);

// Helpers, exposed for tests and for the OCR word collector.

// Whole degrees 0..359 of a span matrix: (1,0,0,1) 0, (0,-1,1,0) 90, (0,1,-1,0) 270.
int SpanAngle(float a, float b, float c, float d);
// "BOLD" anywhere, or "BD" after a six-letter subset tag is dropped.
bool IsBoldFontName(const std::string& name);
bool IsItalicFontName(const std::string& name);
// A size as the words carry it: n, n + 0.5 or n + 1 by the fraction (below 0.3, below 0.8).
float RoundWordSize(float size);

// The word continues the line after `previous`: a gap of less than two blanks (measured in the
// previous word's format), heights within a factor 1.8. False when measuring fails.
bool ContinuesLine(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& previous,
                   TextMeasureCallback measure);
// The line goes on the last closed line: same height band, a gap of 0 up to 1.5 blanks.
bool ContinuesPreviousLine(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& last,
                           TextMeasureCallback measure);
// The line and the other one hold right-to-left text on one row: either holds a right-to-left
// letter, and one ends just left of where the other starts, by the same measures. Such text
// comes in reading order, right to left, and the text page may set its pieces apart.
bool ContinuesRightToLeftRow(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& other,
                             TextMeasureCallback measure);
// The same, told whether `line` holds a right-to-left letter (HoldsRightToLeftLetter): a line
// compared with every line of its row finds that out once.
bool ContinuesRightToLeftRow(const nsPDFData::CTextLine& line, const nsPDFData::CTextLine& other,
                             TextMeasureCallback measure, bool lineHoldsRightToLeft);
// A word of the line holds a letter of a right-to-left script.
bool HoldsRightToLeftLetter(const nsPDFData::CTextLine& line);
// A block must overlap a word by at least this many points both ways before its text is
// searched for the word's characters: a block ending less than this below the word's top is
// passed over, so the search may start at the first block reaching that far down.
inline constexpr float kMinDuplicateBlockOverlap = 1.0f;
// Removes the word's characters that repeat a character of the line's words in the same place.
// True when anything was removed.
bool RemoveDuplicateChars(nsPDFData::CTextWord& word, const nsPDFData::CTextLine& line);
// The same against the page's blocks near the word and the current line. The page's blocks are
// in top-to-bottom order; the search starts at `from` when given (a block before it must end
// above the word), else at the first block. `indexes` keeps the lines' character indexes from
// one word to the next; `repeated` (may be null) receives the page's word whose characters the
// removed ones repeated (the last such word), left alone when none went.
bool RemoveDuplicatedText(nsPDFData::CTextWord& word, const nsPDFData::CTextPage& page,
                          const nsPDFData::CTextLine& current);
bool RemoveDuplicatedText(nsPDFData::CTextWord& word, const nsPDFData::CTextPage& page,
                          nsPDFData::NodeList::const_iterator from,
                          const nsPDFData::CTextLine& current, LineCharIndexes& indexes,
                          nsPDFData::CTextWord** repeated);
void RemoveWordChar(nsPDFData::CTextWord& word, std::size_t index);
void RecomputeWordRect(nsPDFData::CTextWord& word);
RectF LineRectFromWords(const nsPDFData::CTextLine& line);
void RecordFontSubstitution(nsPDFData::CTextPage& page, const nsPDFData::CTextWord& word);
