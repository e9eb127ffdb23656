#pragma once
// Whether a converted page shows any text, for the list of files in which none was found.
#include <list>

#include "model/text_page.h"

// Walks blocks, their children and those children's children. A spacer without children says
// nothing; a spacer's children are text unless they are tables; a table is text when any cell
// has content; anything else is text. True when nothing was text.
bool PageHasNoText(const nsPDFData::NodeList& blocks);

// A page has text when its blocks hold some, when it has a floating item, or when a table area
// holds a table with text (a table the output keeps as a picture).
bool PageShowsText(const nsPDFData::CTextPage& page);
