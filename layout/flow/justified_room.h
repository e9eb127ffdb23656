#pragma once
// The right edge of a column's justified paragraphs. A reader sets a justified line's words in
// the output fonts at their own widths and widens its blanks to the indent, but breaks a line
// whose natural width does not fit before its last word, and every line after it lands one line
// lower. The column's justified paragraphs share one edge, as the document's frame gave them,
// placed where every full line fits at its natural width.
#include <vector>

#include "foundation/measure.h"
#include "model/flow_target.h"
#include "model/text_line.h"

// A justifying printer sets its lines a fraction of a point short of its frame, rounding each to
// its own units; frames are set in round measures, so one line's edge is taken at the next
// multiple of this (points) at or past its end.
constexpr float kJustifiedFrameGrid = 0.5f;

// The lines holding words of a justified left-to-right paragraph (all but the last are full,
// and the last too when it ends with a break); empty for any other paragraph.
std::vector<nsPDFData::CTextLine*> JustifiedLines(nsPDFData::CTextLine& paragraph);

// The natural width of a line's words in the output fonts: the words at their scale and letter
// spacing, one plain blank between neighbours, none after the last. A pair-kerned word in the
// document's own face is set kerned by the reader too: it counts no wider than the PDF painted
// it. Negative for a line holding a tab or no words.
float NaturalLineWidth(nsPDFData::CTextLine& line, TextMeasureCallback callback);

// The edge one full line of a justified paragraph needs, moved out to the next multiple of
// kJustifiedFrameGrid: past the end of its text and past where it would end at its natural width
// (with a little over, for twips and the reader's own rounding). 0 for a line without words.
float JustifiedLineEdge(nsPDFData::CTextLine& line, TextMeasureCallback callback);

// The right edge that the justified paragraphs among `paragraphs` (one column's, formatted and
// aligned) share: where the printer's frame lay, the middle of where their full lines tell it lay
// (each past its painted end by what its blanks lost to the printer's grid), no nearer than the
// furthest painted end, and no nearer than any full line needs at its natural width;
// unless that comes near where a full line's next word would reach after it, then just past the
// furthest painted text. 0 when none is justified. Without a callback only the text's ends count.
// `glyphInset` is how far left the paragraphs are moved afterwards, their widths kept, so that
// their first glyphs print where the page has them: the printer's frame is given that much
// further out, so that it stays where the page has it.
float JustifiedEdge(const std::vector<nsPDFData::CTextLine*>& paragraphs,
                    TextMeasureCallback callback, float glyphInset);

// How much further out than its lines tell a column's printer frame is given (JustifiedEdge's
// `glyphInset`): on a Word page of one column, the glyph inset its paragraphs are moved left by.
// A column of several side by side gets none: its short lines, of a few blanks each, already
// tell a frame about that much past the one the page's printer used, so the inset given on top
// set its text a twip or two wider than the page has it.
float JustifiedFrameInset(FlowTarget target, bool severalColumns);
