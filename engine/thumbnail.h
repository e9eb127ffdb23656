#pragma once
// A whole page rendered for the preview window.
#include "model/image_item.h"

class CDocProcessor;

// Renders page pageNumber (1-based) of the processor's open document at dpi, glyphs included, into
// a new picture of 4 bytes per pixel in blue, green, red, alpha order, rows bottom-up (the first
// row of the buffer is the page's bottom row), owned by the caller. Null when the document is not
// open, the page cannot be loaded or run, or the picture would be too large.
ImageItem* RenderThumbnail(CDocProcessor& processor, int pageNumber, float dpi);
