#pragma once
// A page, or a part of one, rendered for the preview window.
#include <memory>

#include "model/image_item.h"

class CDocProcessor;

// Renders page pageNumber (1-based) of the processor's open document at dpi, glyphs included, into
// a new picture of 4 bytes per pixel in blue, green, red, alpha order, rows bottom-up (the first
// row of the buffer is the page's bottom row). Null when the document is not open, the page
// cannot be loaded or run, or the picture would be too large.
std::unique_ptr<ImageItem> RenderThumbnail(CDocProcessor& processor, int pageNumber, float dpi);

// A rectangle of the picture RenderThumbnail would give at some dpi, in its pixels counted from
// its top-left corner: left and top included, right and bottom not.
struct ThumbnailPart {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Renders only `part` of page pageNumber's picture at dpi (the part is cut to the picture), in
// the layout of RenderThumbnail and with the pixels that picture has there, up to the edge
// smoothing of paths the part's border cuts (a few levels). At a high zoom the view shows a small
// part of a page, and painting only that part saves most of the work.
// Null as for RenderThumbnail, and when the part holds no pixel of the picture.
std::unique_ptr<ImageItem> RenderThumbnailPart(CDocProcessor& processor, int pageNumber, float dpi,
                                               const ThumbnailPart& part);
