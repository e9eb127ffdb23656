#pragma once
// The text lines of a table cell, in order. A cell's content is a paragraph of lines; content
// that wraps its lines in further paragraphs gives the same lines. Tables nested in a cell are
// not written and give no line.
#include <vector>

#include "model/text_line.h"

std::vector<const nsPDFData::CTextLine*> CollectCellLines(const nsPDFData::CTextLine& content);

// The same lines grouped by the container that holds each: the lines of one group are one
// paragraph wrapped on the page, two groups are two paragraphs.
std::vector<std::vector<const nsPDFData::CTextLine*>> CollectCellParagraphs(
    const nsPDFData::CTextLine& content);
