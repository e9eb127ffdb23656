#pragma once
// Right-to-left lines seen in a mirror. The paragraph splitter reads a column as left-to-right
// text is set: lines start at the column's left edge, a line wraps when the next line's first
// word would not have fitted at its right end, and a line ending short ends its paragraph.
// Right-to-left lines are the mirror image: they start at the column's right edge and a line
// ending short of the left edge ends its paragraph. Mirrored about their column's middle, with
// their words in reading order, such lines pass every test of the splitter as left-to-right
// lines do; mirroring them again puts them back.
#include <span>
#include <vector>

#include "model/page_model.h"

// How a line reads: by the letters that outnumber the others; a line without letters (figures,
// marks) or a table reads either way.
enum class LineDirection { kEither, kLeftToRight, kRightToLeft };
LineDirection DirectionOfLine(const nsPDFData::CTextBase* line);
// How a paragraph reads: by the letters of all its lines together.
LineDirection DirectionOfLines(std::span<nsPDFData::CTextLine* const> lines);

// The direction of each of a column's lines, top to bottom: a line that reads either way goes
// with the line above it (the first lines with the first line that has letters). kEither only
// when no line has letters. A paragraph never runs across a change.
std::vector<LineDirection> ResolvedDirections(std::span<nsPDFData::CTextBase* const> lines);

// Mirrors the lines (tables are left as they are) about the vertical line at x = axisSum / 2:
// the boxes of each line, its words and their characters, with the words' order reversed and
// the blanks or tab of each gap kept by the word that now stands left of it. Mirroring twice
// with the same `axisSum` gives the lines back.
void MirrorLines(std::span<nsPDFData::CTextBase* const> lines, float axisSum);

// Whether the text of a block of several columns reads right to left, by the letters of all its
// lines: its columns are then read from the right one to the left one.
bool BlockReadsRightToLeft(const nsPDFData::CTextLine& block);
