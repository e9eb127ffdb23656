#pragma once
// Measuring one text line for the Word and slide flow: blanks or a tab between its runs, whether
// it opens with an enumeration, whether the output font reproduces its width; and the page's
// list of fonts whose measured widths disagree with the PDF.
#include <vector>

#include "layout/flow/flow_geometry.h"
#include "layout/flow/line_words.h"

struct MismatchFont {
  WString fontName;
  float size = 0;
};
using MismatchFonts = std::vector<MismatchFont>;

// The word whose font stands for the line's text: the first, or the second when the first is a
// bullet in "Symbol" or "Wingdings" (a list item's text is no less uniform for its bullet).
const nsPDFData::CTextWord* TextFontWord(std::span<nsPDFData::CTextWord* const> words);

// Sets the words' `spacesAfter` and `tabPosition` (relative to originX), the line's
// `maxFontSize`, `uniformFont`, `widthMismatch` and `startsWithListNumber`; touching or
// overlapping runs are made to meet halfway. `tab` tells whether a gap of 4 or more blanks was
// found; the even wide gaps of a justified line stay blanks. Returns the line's PDF extent over
// its measured width (0 for a line without words).
float MeasureLineSpaces(TextMeasureCallback callback, bool& tab, nsPDFData::CTextLine* line,
                        float originX, MismatchFonts& fonts);
// Width of the line's first token: up to the first blank or tab, or a leading CJK character.
float MeasureLeadIn(TextMeasureCallback callback, const nsPDFData::CTextLine* line);
void AddMismatchFont(const nsPDFData::CTextWord* word, MismatchFonts& fonts);
// A word whose letters stand apart by an even gap of their own (letter spacing), which no output
// font's widths give: its line is as wide as the PDF's only with character spacing.
bool IsLetterSpaced(const nsPDFData::CTextWord& word);
// The spacing (points, truncated to the twentieths lengths are written in) a letter-spaced word
// sets between its letters, the mean gap between their boxes; 0 for a word that is not
// letter-spaced. The word keeps it wherever its line is fitted.
float OwnLetterSpacing(const nsPDFData::CTextWord& word);
bool HoldsLetterSpacedWord(std::span<nsPDFData::CTextWord* const> words);
bool IsMismatchFont(const MismatchFonts& fonts, const nsPDFData::CTextWord* word);

// First character of a line's first word and last character of its last word; 0 when none.
WChar FirstCharOf(const nsPDFData::CTextBase* line);
WChar LastCharOf(const nsPDFData::CTextBase* line);
// The PDF font name of a line's first word (empty when none).
FontName FirstWordFont(const nsPDFData::CTextBase* line);
// The words of a line, in order.
LineWords WordsOf(const nsPDFData::CTextBase* line);
