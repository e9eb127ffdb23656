#pragma once
// Entries stacked in one ruled cell against a cell text that wraps. Both come as lines one under
// the other, often written one after the other; a text wraps only where its next word would not
// have fit on the line before the cell's right rule, so lines whose next word would have fit
// with room to spare are entries of their own (rows of text that the rules lump together).
#include <vector>

#include "model/page_model.h"

// The vertical rules of an area (its sides and column rules): the walls of its cells. None when
// no column rule stands inside it: sides alone do not say where a column's text had to wrap.
std::vector<RectF> CellWalls(const CPageArea& area);

// Whether the first word of `next` would have fit on `line`, after a blank and with room to
// spare, before the first wall right of the line that stands beside it. False without such a
// wall or without words.
bool NextWordFitsOnLine(const nsPDFData::CTextBase& line, const nsPDFData::CTextBase& next,
                        const std::vector<RectF>& walls);
