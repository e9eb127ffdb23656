#pragma once
// A drop cap: the first letter of a paragraph set large beside its first lines. The word and
// slide flows float it at its place on the page; plain text, sheets and e-books have no place to
// give it and read it where it belongs, at the start of its line: as the first letter of the
// line's first word ("O" and "nce" read "Once"), or as a word of its own when a blank follows it.
#include <span>
#include <vector>

#include "model/page_model.h"

// Whether the initial begins the first word of `first`, the line beside its top, judged by
// `below`, the next line beside it (may be null): a blank after the initial starts the first line
// that blank further in than the lines below it. Without a line below, a blank is assumed.
bool InitialBeginsWord(const nsPDFData::CTextWord& initial, const nsPDFData::CTextLine& first,
                       const nsPDFData::CTextLine* below);

// The first of `lines` below `first` whose start stands beside the initial (`initial` its box),
// or null.
const nsPDFData::CTextLine* LineBelowBesideInitial(std::span<nsPDFData::CTextLine* const> lines,
                                                   const RectF& initial,
                                                   const nsPDFData::CTextLine& first);
// Every text line of the page's blocks, tables left out.
std::vector<nsPDFData::CTextLine*> PageTextLines(const nsPDFData::CTextPage& page);

// Joins the initial to the line's first word (InitialBeginsWord) or puts it before that word.
void PutInitialBeforeLine(nsPDFData::CTextWord& initial, nsPDFData::CTextLine& first,
                          const nsPDFData::CTextLine* below);

// Puts every floating drop cap of the page back at the start of the line it begins and drops
// its floating item (plain text and sheets).
void ReturnInitialsToTheirLines(nsPDFData::CTextPage& page);
// The same for the drop caps among a container's lines (e-books): each initial's line goes.
void JoinInitialsToTheirLines(nsPDFData::CTextLine& container);

// E-book lines as the reflow reads them: the lines beside an initial that begins one of `lines`
// (its character's box, kept where it was drawn, far taller than its line) take the initial's
// left edge, so that the line back at the margin below them goes on in the same paragraph.
void IndentLinesBesideInitials(std::span<nsPDFData::CTextLine* const> lines);
