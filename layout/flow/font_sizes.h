#pragma once
// Evening out font sizes: a line's dominant size, and runs of lines of nearly one size
// brought to the run's largest.
#include <list>
#include <map>

#include "layout/flow/flow_geometry.h"

using ChildIterator = nsPDFData::NodeList::iterator;

// Whole-number size (cut toward zero) -> number of words, in ascending size.
using SizeHistogram = std::map<int, int>;
void AddLineToHistogram(SizeHistogram& histogram, const nsPDFData::CTextBase* line);
// The most frequent size, ties to the smaller; 0 when empty.
int MostFrequentSize(const SizeHistogram& histogram);

int DominantFontSize(const nsPDFData::CTextBase* line);
// Lines [first, last) get `size`; with first == last, only that one line (unless at the end).
void SetLinesFontSize(nsPDFData::CTextLine* paragraph, ChildIterator first, ChildIterator last,
                      int size);
void EvenPageFontSizes(nsPDFData::CTextPage* page);
