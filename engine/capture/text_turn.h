#pragma once
// Which way up a page's text reads. A page shown upside down (turned by half a turn, or drawn so)
// holds text that reads from right to left along lines that follow each other upwards: words
// and lines taken from the page as it is shown come out in reverse order. Such a page is converted
// turned the right way up, as a reader would turn the paper.
#include <mupdf/fitz.h>

struct DisplayItemList;

// Whether glyphs whose map from glyph space to the page (y downwards) has the linear part a, b,
// c, d read upside down: the baseline runs right to left within a few degrees of level and the
// glyphs' up is the page's down. A slanted face counts (c is not asked); a mirrored one does not.
bool GlyphsReadUpsideDown(float a, float b, float d);

// Whether most of the glyphs the list paints (filled, stroked or clipped text; invisible text does
// not count) read upside down. Glyphs of other turns, upright and vertical ones, count against it.
bool MostTextUpsideDown(const DisplayItemList& list);

// Half a turn about the middle of `bounds`: each point goes to the other side of the middle, so
// the bounds stay as they are.
fz_matrix HalfTurnWithin(fz_rect bounds);
