#pragma once
// Pages rendered to RGB pictures and JPEG files, and rectangles cut out of a rendered page as
// JPEG pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/jpeg_encode.h"
#include "foundation/wstring.h"
#include "model/geometry.h"
#include "model/image_item.h"

struct fz_context;
struct fz_document;
class PageStop;
class WriteFailureLog;
namespace nsPDFData {
class CTextPage;
}

// Kept by the document processor while page pictures are made for it.
struct PageImageRecord {
  PageImageRecord();  // reseeds the runtime's pseudo-random generator with 0 (shape numbers of RTF)
  int rotation = 0;   // degrees applied to page pictures: 0, 90, 180 or 270
  WString firstText;
  WString secondText;
};

// Where EncodeJpegImage and CropImageItem write: a file path (empty: memory only) and the JPEG
// library's message after a failure.
struct JpegPathBuffer {
  WString path;
  std::string message;
  // The file at `path` could not be written (errno in writeError, 0 when none was given): the
  // picture is then in memory only, and an output that needs the file lacks it.
  bool writeFailed = false;
  int writeError = 0;
};

// RGB pixels, 3 bytes per pixel, rows top to bottom without padding.
struct RgbBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  float pageWidth = 0;  // the page's bounds in points, before `rotation`
  float pageHeight = 0;
  float dpi = 0;  // the resolution rendered at: the one asked for, or lower for a huge page
  bool contentDamaged = false;  // the page's content could be read only in part
};

// What a page picture is for. The library paints a picture it enlarges more than twice in blocks
// of its pixels, as a viewer zoomed in far shows them; the recogniser reads letters drawn so
// worse than the picture itself, and gets such pictures painted smoothly.
enum class PagePictureUse {
  kShown,       // shown or written: painted as the library paints it
  kRecognised,  // read by the recogniser: pictures enlarged in blocks painted smoothly
};

// Renders page pageNumber (1-based) at dpi (lower for a page too large for the picture budget),
// turned by `rotation` degrees, through the numbered
// display list into a plain draw device on opaque white: everything is painted, glyphs included.
// False when the page cannot be loaded or run (the library prints why), or when `stop` (may be
// null) stopped it.
bool RenderPageBitmap(fz_context* ctx, fz_document* doc, int pageNumber, float dpi, int rotation,
                      PagePictureUse use, RgbBitmap& out, PageStop* stop = nullptr);

// The pixel size of a page picture and the resolution it was rendered at.
struct PictureSize {
  int width = 0;
  int height = 0;
  float dpi = 0;  // the one asked for, or lower for a page too large for the picture budget
  // The page's content could be read only in part: the picture shows what was read.
  bool contentDamaged = false;
};

// Renders a page picture into a new "cpc….jpg" file in the private temporary folder. The marked
// image areas of `page` (may be null) are cut out of the picture into the page's images first
// and then painted black in it. Returns the file path, empty when the page could not be rendered
// or the file not written (or `stop`, may be null, stopped the render); `size` receives the
// picture's pixel size and resolution.
WString RenderPageToImage(PageImageRecord& record, int pageNumber, int dpi, PagePictureUse use,
                          fz_context* ctx, fz_document* doc, PictureSize& size,
                          nsPDFData::CTextPage* page, PageStop* stop = nullptr,
                          WriteFailureLog* failures = nullptr);

// Cuts the item's rect (points) out of `source` (rendered at dpi; its rect holds the pixel box it
// covers: origin and size, the origin 0 for a whole page) and encodes it. False for an empty or
// off-picture rectangle.
bool CropImageItem(ImageItem& item, JpegPathBuffer& target, const ImageItem& source, float dpi);

// Encodes the item's RGB pixels as JPEG (the document picture quality, baseline, JFIF 72 dpi)
// into the item and, when target.path is not empty and can be opened, into that file.
bool EncodeJpegImage(JpegPathBuffer& target, ImageItem& item);
// Makes `size` bytes of JPEG the item's picture and, when target.path is not empty, writes them
// to that file (a failed write is noted in the target and leaves no torn file).
bool StoreJpegImage(JpegPathBuffer& target, ImageItem& item, const std::uint8_t* jpeg,
                    std::size_t size);
// Writes `size` bytes of JPEG to target.path (nothing when it is empty). A file that cannot be
// opened is noted in the target and counts as done (the picture lives on in memory); a torn
// write is noted, its file removed, and false returned.
bool WriteJpegFile(JpegPathBuffer& target, const std::uint8_t* jpeg, std::size_t size);

// The edges x0, y0, x1, y1 of rect (unrotated page points) on the page turned by `rotation`;
// pageWidth and pageHeight are those of the turned page. Other rotations leave out untouched.
void RotateRect(int rotation, const RectF& rect, float pageWidth, float pageHeight, float out[4]);
