#pragma once
// Column sections: runs of bands whose columns line up and whose text continues down the
// columns become one block holding one paragraph per column.
#include <vector>

#include "layout/flow/flow_geometry.h"

using GutterList = std::vector<FlowRect>;

void BuildColumnSections(nsPDFData::CTextPage* page);

// Recomputes a block's gutters (left of, between and right of its paragraphs), first merging
// paragraphs that nearly touch.
void ComputeGutters(nsPDFData::CTextLine* block, float pageWidth);
// Moves src's lines into dst by vertical position (joining lines that overlap). Words taken
// leave their line empty in src; the caller drops src.
void MergeColumnInto(nsPDFData::CTextLine* src, nsPDFData::CTextLine* dst);
void MergeColumnList(std::vector<nsPDFData::CTextLine*> list, nsPDFData::CTextLine* target);
// A band of single-line paragraphs (none a table) becomes one line.
void MergeSingleLineFragments(nsPDFData::CTextLine* block);
bool ColumnsContinue(const GutterList& gutters, const std::vector<nsPDFData::CTextLine*>& runBlocks,
                     const nsPDFData::CTextLine* block);
bool BlockHasTable(const nsPDFData::CTextLine* block);
// Replaces the run's blocks (iterators into the page's blocks, top to bottom) by one block with a
// paragraph per column between neighbouring gutters. A paragraph that fits no column goes into
// the nearest one.
void BuildSection(nsPDFData::CTextPage* page, const std::vector<nsPDFData::NodeList::iterator>& run,
                  const GutterList& gutters);
GutterList GuttersOf(const nsPDFData::CTextLine* block);
