#pragma once
// Lines a justifying printer stretched far. A justified line before a word too long to fit on it
// (a long web address, a compound) has its blanks widened until the line reaches the margin, so
// far that text extraction takes each word for a piece of its own; the pieces, each a block, then
// stand side by side like the columns of a table and the line leaves its paragraph.
#include "model/text_page.h"

// Joins each run of at least three one-line blocks painted one after the other on one baseline
// whose gaps are all of one width (the widened blanks of one line, of at most sixteen blanks
// each), most of them opening with a letter, into the first block's line.
void JoinStretchedRows(nsPDFData::CTextPage& page);
