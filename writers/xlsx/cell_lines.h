#pragma once
// The text lines of a table cell, in order. A cell's content is a paragraph of lines; content
// that wraps its lines in further paragraphs gives the same lines. A sheet cell cannot hold a
// table: a table nested in the cell gives the lines of its cells, row by row, where it stands.
#include <vector>

#include "model/logic_table.h"
#include "model/text_line.h"
#include "model/text_page.h"

std::vector<const nsPDFData::CTextLine*> CollectCellLines(const nsPDFData::CTextLine& content);

// The same lines grouped by the container that holds each: the lines of one group are one
// paragraph wrapped on the page, two groups are two paragraphs.
std::vector<std::vector<const nsPDFData::CTextLine*>> CollectCellParagraphs(
    const nsPDFData::CTextLine& content);

// The tables the layout placed in the page's floating items (a table floats by itself or
// inside the paragraph around it), in item order: the block list does not hold them.
std::vector<const nsPDFData::CLogicTable*> FloatingTables(const nsPDFData::CTextPage& page);

// The text lines of each floating item that holds text (a text box, a line turned upright), in
// item order, one group per item; tables are left out, FloatingTables gives them.
std::vector<std::vector<const nsPDFData::CTextLine*>> FloatingTextLines(
    const nsPDFData::CTextPage& page);
