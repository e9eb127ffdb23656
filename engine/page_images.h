#pragma once
// Pictures cut out of renders of the page as JPEG: the page's own pictures, the user-marked
// image areas, the tables cut out as pictures, and the cover. Each picture is cut from a render
// of its own part of the page, so a page costs what its pictures cover, not a whole raster per
// kind of crop. Outputs whose profile asks for picture files (e-books) also get each picture in
// the work folder as "<n>.jpg" (n from the job's picture counter), and the cover as
// "cover.jpg".
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "engine/grey_list.h"
#include "foundation/wstring.h"
#include "model/page_model.h"

class CDocProcessor;
class PictureEncoder;
struct DisplayItemList;

// What pictures are cut from: a renderer of any part of the page at `dpi`.
struct CropSource {
  fz_context* ctx = nullptr;
  float dpi = 0;
  fz_irect pageBox = fz_empty_irect;  // the page's pixels at `dpi`
  // A new RGB pixmap (the caller drops it) of the page's pixels in the box, rendered now on the
  // caller's thread (the cover); null when the render failed or the box misses the page. It is
  // painted in `samples` when their `capacity` bytes hold it (see RgbRasterBytes), else in
  // memory of its own.
  std::function<fz_pixmap*(fz_irect box, unsigned char* samples, std::size_t capacity)> render;
  // The crops' renders: a render as `render` makes it, to be run later in `ctx`, the context of
  // whichever thread runs it, possibly while the caller goes on. It takes all it needs with it;
  // the page's run must outlive it (the encoder's Finish ends them all). A grey one (`colours`)
  // has one sample a pixel (see RasterBytes).
  std::function<std::function<fz_pixmap*(fz_context* ctx)>(
      fz_irect box, unsigned char* samples, std::size_t capacity, RasterColours colours)>
      cropRender;
  // What the crops that are written grey when they have no colour are painted in: grey when the
  // page paints nothing but grey levels (ColoursOfList), which gives them the same pixels.
  RasterColours colourlessCrops = RasterColours::kRgb;
  // Collects the pictures whose render failed: they hold nothing. The crops hand their renders
  // on and do not see them end, so the caller reads it after the encoder's Finish.
  std::vector<const ImageItem*>* unpainted = nullptr;
  // A new RGB pixmap (the caller drops it) of the whole page rendered as `render` renders it, but
  // at `dpi`; null when the render failed.
  std::function<fz_pixmap*(float dpi)> renderWhole;
  // The page's display list and bounds (points), to take a whole-page picture from its image;
  // null: every picture is cut from a render.
  const DisplayItemList* list = nullptr;
  fz_rect pageBounds = fz_empty_rect;
  // Encodes the cut-out pictures (the cover excepted); a picture is complete in its page once the
  // caller has run the encoder's Finish.
  PictureEncoder* encoder = nullptr;
  // The number of the next picture file of the work folder, advanced by each one written.
  int* pictureCounter = nullptr;
};

// Cuts each picture of the page out of a render of its part of the page; a picture that is the
// whole page drawn from one image is taken from that image instead. The crops of these three
// reach their pictures through the source's encoder, and a failed render adds its picture to the
// source's `unpainted` list.
void CropPageImages(nsPDFData::CTextPage& page, const CropSource& source, CDocProcessor& processor);
// A new picture per marked image area of the page, appended to its pictures.
void CropMarkedImages(nsPDFData::CTextPage& page, const CropSource& source,
                      CDocProcessor& processor);
// A new picture per table region of the page, always written to a numbered file.
void CropTablesAsImages(nsPDFData::CTextPage& page, const CropSource& source,
                        CDocProcessor& processor);
// The whole rendered page as "cover.jpg" in the work folder, at the source's resolution or, for a
// page too large for a cover, at a lower one; the page's picture path names it. False when the
// render failed.
bool WriteCoverImage(nsPDFData::CTextPage& page, const CropSource& source,
                     CDocProcessor& processor);

// The RGB pixels of `pixmap` (its alpha dropped) as a source for crops: its pixel box (origin and
// size) as the rectangle. False when the pixmap has no RGB form.
bool PixmapToSourceBitmap(fz_context* ctx, fz_pixmap* pixmap, ImageItem& out);
// "<folder>/<name>", or empty when the folder is empty or the name longer than 512 characters (the
// picture then stays in memory).
WString PictureFileName(const WString& folder, const WString& name);
