#pragma once
// Text a reader sets as one kerned run: words of one face, size and style that the document set
// with its pair kerning, at full scale and with no spacing of their own. Such text is measured as
// the reader shapes it, kerning across the blanks included, since the sum of its advances leaves
// the kerning out and its painted widths carry the printer's rounding of each glyph position.
#include <span>

#include "foundation/measure.h"
#include "model/text_word.h"

// How much wider or narrower (points) a reader may set a shaped run than measured: only its
// rounding of each glyph position is left (in printed pages of Caladea, Carlito and DejaVu Serif,
// one and two columns, every column's frame lies between its widest full line and its nearest
// next word's reach, both measured shaped).
constexpr float kShapedWidthRounding = 0.1f;

// The width of the words' text, each followed by its blanks but the last, as the reader shapes
// it; -1 where the words are not one kerned run or the measure has no shaped widths.
float ShapedRunWidth(std::span<nsPDFData::CTextWord* const> words, TextMeasureCallback callback);
