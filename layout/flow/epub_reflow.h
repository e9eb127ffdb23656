#pragma once
// Joins the lines of e-book pages into reflowable paragraphs. A line break inside a paragraph
// must go, while the break after a heading, a list item or a contents entry must stay; the
// decision is taken from the page's geometry, sizes and links alone, without measuring text.
#include "layout/flow/flow_geometry.h"

// In every container of the page the lines are replaced, in order, by paragraphs (kind
// kTextFormattedParagraph) of one or more consecutive lines with the bounds of their lines.
void ReflowEpubLines(nsPDFData::CTextPage* page);

// A, B and C start a wrapped paragraph. `keepPair` starts true; it is cleared when the gap
// below B differs too much from the gap above it while being the smaller one.
bool IsWrapTriple(const nsPDFData::CTextLine* a, const nsPDFData::CTextLine* b,
                  const nsPDFData::CTextLine* c, bool& keepPair);
// A paragraph that reached `line` goes on with `next`.
bool IsWrapContinued(const nsPDFData::CTextLine* line, const nsPDFData::CTextLine* previous,
                     const nsPDFData::CTextLine* next);
// A and B form a paragraph of two lines in a column ending at `columnRight`: A is full, and B
// follows it at the distance of consecutive lines.
bool IsWrapPair(const nsPDFData::CTextLine* a, const nsPDFData::CTextLine* b, float columnRight);
