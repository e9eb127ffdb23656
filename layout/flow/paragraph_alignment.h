#pragma once
// Paragraph alignment: how a paragraph's lines sit in their column, read from where they start and
// end. A justified paragraph is written with single blanks and its alignment, so that the reader
// widens the gaps again and the text holds no runs of blanks; a centred or right-aligned one is
// written with its alignment in place of the indents that happened to put each line there.
#include <vector>

#include "model/text_line.h"

// The stretch of a column that its text covers: the left edge of its leftmost line and the right
// end of its longest one.
struct TextSpan {
  float left = 0;
  float right = 0;
};

// Over the lines of the column's paragraphs (tables left out); {0, 0} for a column without text.
TextSpan ColumnTextSpan(const nsPDFData::CTextLine& column);

// How the paragraph's lines (its children of the line kind) sit in `column`. Paragraphs holding a
// table or right-to-left text stay left: their lines are placed by rules of their own.
nsPDFData::ParagraphAlignment ReadParagraphAlignment(const nsPDFData::CTextLine& paragraph,
                                                     TextSpan column);

// Stores the alignment read from the paragraph's lines; in a justified paragraph every gap of
// more than one blank becomes one blank (gaps written as tabs stay tabs).
void AlignParagraph(nsPDFData::CTextLine& paragraph, TextSpan column);

// A justifying printer sets its lines a fraction of a point short of its frame, rounding each to
// its own units; frames are set in round measures, so the edge is taken at the next multiple of
// this (points) at or past the furthest line.
constexpr float kJustifiedFrameGrid = 0.5f;

// The right edge that the justified paragraphs among `paragraphs` (formatted, aligned) share: the
// furthest their full lines reach, or would reach at their natural width in the document's own
// face. A justifying printer sets lines a fraction of a point short of its frame, each by its
// own amount, so one paragraph's widest line can lie inside the frame; a line the document set
// at its natural width needed at least that room. The edge found is moved out to the next
// multiple of kJustifiedFrameGrid; 0 when none is justified.
float JustifiedEdge(const std::vector<nsPDFData::CTextLine*>& paragraphs);

// Indents of a formatted, aligned paragraph whose indents count from `leftRef` and `rightRef`:
// a centred or right-aligned one spans the column's text and has no first-line indent; a
// justified one ends at `justifiedEdge` (from JustifiedEdge over its column's paragraphs), so
// that the reader's widened gaps bring its lines there. A left-aligned paragraph keeps its
// indents.
void SetAlignedIndents(nsPDFData::CTextLine& paragraph, TextSpan column, float leftRef,
                       float rightRef, float justifiedEdge);
