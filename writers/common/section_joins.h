#pragma once
// Which blocks of a page go on in the section before them instead of opening one. A reader
// wants a paragraph to start a section on: a section that opens with a table gets a paragraph
// of its own before the table, or keeps the empty one that carries the section's end after it
// (which it drops from a section that opens with text), and that paragraph takes a line of the
// page however little height it is given (a one-twip line prints a tenth of a point tall), so
// each such table moves everything after it down. A table that goes on in the section of the
// text above it needs neither paragraph.
#include "model/page_model.h"

// Which end of a column's text.
enum class ColumnEdge { kStart, kEnd };

// The column's text starts (or ends) with a table: its first (last) child is one, or a
// paragraph whose first (last) piece is.
bool TableAtColumnEdge(const nsPDFData::CTextBase* column, ColumnEdge edge);

// `block` goes on in the section of `previous`, the block before it, when the sections would
// be alike otherwise: it is one column whose text starts with a table, and `previous` is a
// spacer or one column whose text does not end with a table (two tables with nothing between
// them would read as one). The writer still checks that both sections' properties match.
bool OpensWithTableAfterText(const nsPDFData::CTextLine& previous,
                             const nsPDFData::CTextLine& block);
