#pragma once
// Paragraphs for plain text. Plain text keeps no positions, so after the reading order is built
// only the grouping of each column's lines into paragraphs is left to do; it is the Word flow's
// grouping, so that both outputs break a page's text into the same paragraphs.
#include "model/text_page.h"

// Replaces the lines of every column of the page's blocks by formatted paragraphs of lines (a
// table makes a paragraph of its own).
void SplitPlainTextParagraphs(nsPDFData::CTextPage* page);
