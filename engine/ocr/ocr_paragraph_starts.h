#pragma once
// The recogniser's paragraphs may run several of the page's together: a heading set out to the
// left of the text below it reads to the recogniser as the first line of a paragraph with a
// hanging indent, and short lines one under another (commands, an address) as one paragraph.
// A line after which the next line's first word would still have fitted, before the paragraph's
// widest line ends, ended of itself, as the page's own text flow judges lines: the next line
// starts a paragraph. So does each row of a table without rules that the recogniser read as one
// paragraph: neighbouring lines with column gaps one over the other.
#include <vector>

#include "engine/ocr/ocr_word_record.h"

// For each word of the recogniser's reading order, whether a paragraph starts at it that the
// recogniser ran into the paragraph before.
std::vector<bool> ParagraphStartsAtShortLines(const std::vector<OcrWordRecord>& words);
