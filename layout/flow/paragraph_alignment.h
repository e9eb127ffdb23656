#pragma once
// Paragraph alignment: how a paragraph's lines sit in their column, read from where they start and
// end. A justified paragraph is written with single blanks and its alignment, so that the reader
// widens the gaps again and the text holds no runs of blanks; a centred or right-aligned one is
// written with its alignment in place of the indents that happened to put each line there.
#include <vector>

#include "model/text_line.h"

// The stretch of a column that its text covers: the left edge of its leftmost line and the right
// end of its longest one.
struct TextReach {
  float left = 0;
  float right = 0;
};

// Over the lines of the column's paragraphs (tables left out); {0, 0} for a column without text.
TextReach ColumnTextReach(const nsPDFData::CTextLine& column);

// How the paragraph's lines (its children of the line kind) sit in `column`. Paragraphs holding a
// table or right-to-left text stay left: their lines are placed by rules of their own.
nsPDFData::ParagraphAlignment ReadParagraphAlignment(const nsPDFData::CTextLine& paragraph,
                                                     TextReach column);

// A justified paragraph is written with single blanks: every gap of more than one blank becomes
// one (gaps written as tabs stay tabs), and the reader widens them again.
void KeepSingleBlanks(nsPDFData::CTextLine& paragraph);

// Stores the alignment read from the paragraph's lines; in a justified paragraph every gap of
// more than one blank becomes one blank (gaps written as tabs stay tabs).
void AlignParagraph(nsPDFData::CTextLine& paragraph, TextReach column);

// Aligns the paragraphs of one column (spacers and tables left out) as AlignParagraph does, then
// reads a two-line paragraph still left as justified when its full line ends at the edge the
// column's justified paragraphs share, its last line stays inside it, and its text is the size
// of theirs. One full line with hardly stretched gaps, or before a last line of one word, shows
// nothing by itself; beside the column's justified text it shows its alignment. Only a column
// whose paragraphs of three or more lines are mostly justified gives such an edge.
void AlignColumnParagraphs(const std::vector<nsPDFData::CTextLine*>& paragraphs, TextReach column);

// The column's part of AlignColumnParagraphs, for paragraphs whose alignments are read already:
// beside the column's justified text, a paragraph read flush right only for its indented first
// line is left (and then justified when it is two lines that join that text), and a two-line
// paragraph still left is justified as above.
void AlignByColumnJustifiedText(const std::vector<nsPDFData::CTextLine*>& paragraphs,
                                TextReach column);

// Reads the last of a column's paragraphs (aligned), a single line that ends at the edge the
// column's justified paragraphs share in the size of their text, as justified: the page cut a
// justified paragraph after its first line. Only for outputs whose readers justify a line that
// ends with a break.
void JustifyFullFootLine(const std::vector<nsPDFData::CTextLine*>& paragraphs, TextReach column);

// Indents of a formatted, aligned paragraph whose indents count from `leftRef` and `rightRef`:
// a centred or right-aligned one spans the column's text and has no first-line indent; a
// justified one ends at `justifiedEdge` (the edge its column's justified paragraphs share), so
// that the reader's widened gaps bring its lines there; a right-to-left one keeps its indents,
// as its lines start at the right one. A left-aligned paragraph keeps its indents.
void SetAlignedIndents(nsPDFData::CTextLine& paragraph, TextReach column, float leftRef,
                       float rightRef, float justifiedEdge);
