#pragma once
// Turns a rendered page (blue, green, red, alpha bytes, rows bottom-up) into the top-down 32-bit
// picture that the bitmap helpers and the window work with. The only place rows are turned over.
#include "foundation/bitmap_ops.h"
#include "model/image_item.h"

// Empty when the rendered picture has no pixels or fewer bytes than its size needs.
Rgb32Image PagePictureFromThumbnail(const ImageItem& thumbnail);
