#pragma once
// A column that starts higher than the columns beside it. A picture set over the first columns of
// a newsletter's page pushes their text down while the last column starts at the top beside the
// picture; the flow makes the band beside the picture a block of its own above the columns, and
// in reading order that column's top came before the columns' starts, the text of the column
// before running on into the middle of it.
#include "model/text_page.h"

// Moves each column top back to the head of its column: the lines closing the block above a
// block of columns, alone in their band, that stand within the sides of one of its later columns
// (one of them as wide as the column) and end within a line's height above it. For the outputs
// that read the page in order (plain text, e-books); the others place each block where it stood.
void JoinColumnTops(nsPDFData::CTextPage& page);
