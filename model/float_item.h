#pragma once
// An object the writers place at an absolute position on the page instead of in the text flow:
// text that runs vertically, a table beside the columns, a line that belongs to no paragraph.
#include "model/geometry.h"
#include "model/node_arena.h"
#include "model/text_base.h"

struct CFloatItem {
  // A line, a table, or a paragraph around one, in the page's arena.
  nsPDFData::ArenaRef<nsPDFData::CTextBase> object;
  RectF rect;        // zero for a table placed by its own rect
  int overText = 0;  // > 0: the item floats over the text
  int rotation = 0;  // degrees: 90 or 270 for vertical text, else 0
};
