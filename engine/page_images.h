#pragma once
// Pictures cut out of rendered page rasters as JPEG: the page's own pictures, the user-marked
// image areas, the tables cut out as pictures, and the cover. Outputs whose profile asks for
// picture files (e-books) also get each picture in the work folder as "<n>.jpg" (n from the
// processor's picture counter), and the cover as "cover.jpg".
#include <string>

#include "foundation/wstring.h"
#include "model/page_model.h"

struct fz_context;
struct fz_pixmap;
class CDocProcessor;

// Cuts each picture of the page out of `pixmap`, rendered at `dpi`.
void CropPageImages(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap, float dpi,
                    CDocProcessor& processor);
// A new picture per marked image area of the page, cut from `pixmap` (rendered at `dpi`) and
// appended to its pictures.
void CropMarkedImages(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap, float dpi,
                      CDocProcessor& processor);
// A new picture per table region of the page, cut from `pixmap` (rendered at `dpi`) and always
// written to a numbered file.
void CropTablesAsImages(nsPDFData::CTextPage& page, CDocProcessor& processor, fz_context* ctx,
                        fz_pixmap* pixmap, float dpi);
// The whole rendered page as "cover.jpg" in the work folder; the page's picture path names it.
void WriteCoverImage(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap,
                     CDocProcessor& processor);

// The RGB pixels of `pixmap` (its alpha dropped) as a source for crops: pixel size also as the
// rectangle's width and height. False when the pixmap has no RGB form.
bool PixmapToSourceBitmap(fz_context* ctx, fz_pixmap* pixmap, ImageItem& out);
// "<folder>/<name>", or empty when the folder is empty or the name longer than 512 characters (the
// picture then stays in memory).
WString PictureFileName(const WString& folder, const WString& name);
