#pragma once
// Rasters of a page are sized from the page, and a page may claim any size up to 200 x 200
// inches (14,400 points a side): at the capture resolution that alone would be gigabytes. Each
// raster keeps to a pixel budget by lowering its resolution instead, so memory stays flat
// whatever the page claims; pages of ordinary sizes keep the resolution they ask for.

// The capture raster (with alpha, 4 bytes a pixel): an A0 poster at 120 dpi (22 Mpx) still fits.
inline constexpr double kMaxCapturePixels = 36e6;
// Page pictures (a raster with alpha and its RGB copy, 7 bytes a pixel): a Letter page at 600 dpi
// (34 Mpx) still fits.
inline constexpr double kMaxPicturePixels = 48e6;
// The cover of an e-book: a reader shows it on one screen, and 4 Mpx is more than the tallest
// screens hold, while pages up to A3 keep the capture resolution (A3 at 120 dpi is 2.8 Mpx).
inline constexpr double kMaxCoverPixels = 4e6;

// The resolution at or below `dpi` at which a page of widthPoints x heightPoints needs at most
// maxPixels pixels; always above zero, so a raster keeps at least one pixel.
float DpiWithinPixelBudget(float widthPoints, float heightPoints, float dpi, double maxPixels);
