#pragma once
// Which way up a page's text reads. A page shown upside down (turned by half a turn, or drawn so)
// holds text that reads from right to left along lines that follow each other upwards, and a page
// shown sideways (a portrait page turned a quarter, or a landscape table set sideways on a
// portrait page) holds text that runs up or down the page: words and lines taken from the page as
// it is shown come out in reverse order, or as a stack of vertical lines, and a table read from
// them does not fit the page. Such a page is converted turned so that its text reads upright, as
// a reader would turn the paper; a quarter turn makes a portrait page a landscape one.
#include <mupdf/fitz.h>

struct DisplayItemList;

// The turn that brings a page's text upright, clockwise as shown.
enum class UprightTurn {
  kNone,          // the text reads upright already
  kQuarterRight,  // the text runs up the page: a quarter turn clockwise
  kHalf,          // the text reads upside down
  kQuarterLeft,   // the text runs down the page: a quarter turn anticlockwise
};

// The turn in clockwise degrees: 0, 90, 180 or 270.
int TurnDegrees(UprightTurn turn);

// Whether glyphs whose map from glyph space to the page (y downwards) has the linear part a, b,
// c, d read upside down: the baseline runs right to left within a few degrees of level and the
// glyphs' up is the page's down. A slanted face counts (c is not asked); a mirrored one does not.
bool GlyphsReadUpsideDown(float a, float b, float d);

// The turn that brings such glyphs upright: upside down as above, or a baseline running up or
// down the page within a few degrees with the glyphs' up to its left (a mirrored glyph turns
// nothing); kNone for upright, mirrored and leaning glyphs.
UprightTurn TurnOfGlyphs(float a, float b, float c, float d);

// The turn that brings most of the glyphs the list paints (filled, stroked or clipped text;
// invisible text does not count) upright: one that more than half of them need, and for a quarter
// turn, which changes the page's shape, a body of text (a third of a page) at least; else kNone.
UprightTurn MostTextTurn(const DisplayItemList& list);

// The turn about `bounds`: half a turn about its middle, which keeps the bounds, or a quarter turn
// that keeps its top-left corner and swaps its width and height.
fz_matrix TurnWithin(fz_rect bounds, UprightTurn turn);
