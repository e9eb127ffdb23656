#pragma once
// Word, space and line heights measured through the page's measuring callback and cached in
// the word, and the item-number ranges that containers cover.
#include "layout/flow/flow_geometry.h"

struct MeasuredSize {
  float width = 0;
  float height = 0;
};

// The word's text in its own format; cached in the word once the width came out above 0.
MeasuredSize MeasureWord(nsPDFData::CTextWord* word, TextMeasureCallback callback);
// One blank in the word's format, cached the same way.
MeasuredSize MeasureSpace(nsPDFData::CTextWord* word, TextMeasureCallback callback);
// Any text in the word's format, not cached.
MeasuredSize MeasureInFormat(const WString& text, const nsPDFData::CTextWord* word,
                             TextMeasureCallback callback);
// Whether two words are set in one face (family, bold, italic) at one size.
bool SameFace(const nsPDFData::CTextWord& a, const nsPDFData::CTextWord& b);
// A table's own height, else the tallest measured word; -1 for a line without words.
float MeasureLineHeight(nsPDFData::CTextBase* line, TextMeasureCallback callback);

// The share of a line's extra height (what it measures beyond its box) that the reader of the
// output sets above the text, as the face of its tallest word gives it; `fallback` where the
// callback measures no installed faces or the face places its text as the box does.
float LineRiseShare(nsPDFData::CTextBase* line, TextMeasureCallback callback, float fallback);

// Lowest and highest item numbers of the words a container covers. An empty range is
// {INT_MAX, -1}, so that any real item number sorts below it.
struct ItemRange {
  int lowest;
  int highest;
};
ItemRange EmptyItemRange();
ItemRange LineItemRange(const nsPDFData::CTextBase* line);
ItemRange ParagraphItemRange(const nsPDFData::CTextBase* paragraph);
ItemRange BlockItemRange(const nsPDFData::CTextBase* block);
void FoldItemRange(ItemRange& into, const ItemRange& part);
