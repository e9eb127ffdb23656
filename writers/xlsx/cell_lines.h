#pragma once
// The text lines of a table cell, in order. A cell's content is a paragraph of lines; content
// that wraps its lines in further paragraphs gives the same lines. Tables nested in a cell are
// not written and give no line.
#include <vector>

#include "model/text_line.h"

std::vector<const nsPDFData::CTextLine*> CollectCellLines(const nsPDFData::CTextLine& content);
