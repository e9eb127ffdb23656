#pragma once
// The foundation's bitmap helpers on Qt pictures. Pictures here are QImage::Format_RGB32, rows
// top to bottom, as the page stack composes them; no rows are turned over on this side.
#include <QImage>

#include "foundation/bitmap_ops.h"
#include "preview/page_stack.h"

// A Format_RGB32 copy of a composed picture; a null image for an empty one.
QImage ToQImage(const Rgb32Image& picture);
// A Format_RGB32 image over a shared view's rows, without a copy: it holds the rows' owner until
// its last copy is gone. Its memory is read only (anything that would write to it works on a copy
// of its own); a null image for a view without rows.
QImage SharedRowsImage(const SharedView& view);
// The pixels of a Format_RGB32 image, to compose into in place (a shared image is detached
// first); an empty view for an image of another format or a null one.
Rgb32View PixelsOf(QImage& image);
// Copies w x h pixels from (sx, sy) of `source` to (x, y) of `dest`, clipped to both; pictures of
// another format are converted first.
void BlitBitmap(const QImage& source, int sx, int sy, QImage& dest, int x, int y, int w, int h);
// `source` turned counter-clockwise by `degrees` (90 puts the top edge on the left), on white.
QImage RotateBitmap(const QImage& source, float degrees);
