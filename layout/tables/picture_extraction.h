#pragma once
// Picture extraction: after decoration and tables have taken their shapes, the drawings left on a
// page become pictures (clipped drawings, dense clusters of touching shapes) or stay drawings
// (simple lines and boxes). Pictures here are only rectangles with a display item number; their
// pixels are cut from a render of the page later.
#include <cstddef>

#include "model/page_model.h"

// A page with more pictures than this is replaced by one picture of the whole page.
inline constexpr std::size_t kMaxPagePictures = 10000;

// Sorts the page's drawings into pictures and the drawings that stay, merges overlapping pictures
// and absorbs drawings lying inside a picture.
void ExtractPageImages(nsPDFData::CTextPage& page);

// Clips the pictures to the page, drops empty ones, merges pictures that overlap and orders the
// rest by display item number.
void MergeOverlappingImages(nsPDFData::CTextPage& page);

// True when some word of some cell of the area's table is near white (every channel above 0.9):
// white letters on a dark cell, whose background must stay visible as a picture.
bool TableHasWhiteText(const CPageArea& area);

// The first picture of the page (in list order) that holds the group's box, allowing 2 pt for a
// filled group and half the line width of its first piece otherwise; null when none does.
ImageItem* FindImageHolding(const nsPDFData::CTextPage& page, const DrawGroup& group);

// Drops every picture and drawing of the page and puts one picture of the whole page instead.
void ReplaceImagesByPage(nsPDFData::CTextPage& page);

// Strict orders for the stable sorts of the picture lists.
inline bool ImageLessByLeft(const ImageItem* a, const ImageItem* b) {
  return a->rect.x < b->rect.x;
}
inline bool ImageLessByTop(const ImageItem* a, const ImageItem* b) { return a->rect.y < b->rect.y; }
inline bool ImageLessByItemNumber(const ImageItem* a, const ImageItem* b) {
  return a->displayItemNo < b->displayItemNo;
}
