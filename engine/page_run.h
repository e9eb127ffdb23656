#pragma once
// The library-facing steps of one page conversion: load and record the page, replay it for the
// text pass and the capture render, and render it again or as a picture. Each step keeps the
// library's error handling inside itself, so the passes of the page model run between them as plain
// C++.
#include <cstddef>

#include <mupdf/fitz.h>

#include "engine/capture/actual_text_spans.h"
#include "engine/capture/capture_session.h"
#include "engine/capture/text_turn.h"
#include "engine/capture_choices.h"
#include "engine/font_notes.h"
#include "engine/grey_list.h"
#include "engine/kept_font_objects.h"

struct DisplayItemList;
struct PageFonts;
struct TextPage;

// One page on its way through the library, with the capture session its replays share; everything
// it holds is freed with it.
struct PageRun {
  PageRun() = default;
  ~PageRun();
  PageRun(const PageRun&) = delete;
  PageRun& operator=(const PageRun&) = delete;

  fz_context* ctx = nullptr;
  fz_cookie* cookie = nullptr;  // stops the library's run and our replays of the page; may be null
  fz_page* page = nullptr;
  DisplayItemList* list = nullptr;
  fz_rect bounds = fz_empty_rect;  // the page bounds, after the page's own rotation
  // How the recording turned the page as shown (PageTurn::kTextUpright): the identity, half a
  // turn within the bounds for a page whose text reads upside down, or a quarter turn for one
  // whose text runs up or down the page, after which the bounds are those of the turned page.
  UprightTurn upright = UprightTurn::kNone;
  fz_matrix turn = fz_identity;
  fz_matrix scale = fz_identity;  // points to capture pixels
  fz_irect pixelBox = fz_empty_irect;
  fz_pixmap* capture = nullptr;        // the capture raster
  fz_device* captureDevice = nullptr;  // the capture device, holding its records until taken
  // Text pass: the document's glyph-name flags (null: names are not decoded), the page's fonts
  // and the text page.
  // Where the pictures left out of the page's recording, too large to decode, are counted (may
  // be null).
  int* picturesLeftOut = nullptr;
  bool* glyphScanDone = nullptr;
  bool* hexGlyphNames = nullptr;
  FontNotes* fontNotes = nullptr;              // the document's decoded fonts; may be null
  KeptFontObjects* keptFontObjects = nullptr;  // the last page's font objects; may be null
  PageFonts* fonts = nullptr;
  // The runs of glyphs the page marks with the text they stand for, read for the first text pass.
  ActualTextSpans actualText;
  bool actualTextRead = false;
  TextPage* textPage = nullptr;
  // The page's content could be read only in part (see PageContentDamaged): what the recording
  // holds is what was read before the damage.
  bool contentDamaged = false;
  // How the replays of the page run, and what they found. Devices made for the run point at it.
  CaptureSession session;
};

// Loads page pageNumber (1-based), takes its bounds and records it, turned as `turn` asks, and
// notes whether its content could be read only in part. False after printing "error: cannot
// load page %d" or after a library error while recording; nothing is kept then.
bool LoadAndRecordPage(PageRun& run, fz_document* doc, int pageNumber,
                       PageTurn turn = PageTurn::kAsShown);
// Replays the list for the text pass.
bool RunTextPass(PageRun& run, FakeBold fakeBold);
// Renders the list at the session's render resolution (lowered for a huge page), into
// run.capture (white, with alpha) when `raster` asks for one and the list paints more than text
// (nothing could be cut from a page of text alone, so it stays null then), after emptying the
// session's hidden-glyph records and, when asked, its capture boxes.
bool RunCaptureRender(PageRun& run, CaptureBoxes boxes,
                      CaptureRaster raster = CaptureRaster::kPainted);
// Renders the list once more into a new opaque white RGB raster of the pixels of `box` (capture
// pixels), without alpha: what is cut from it is opaque anyway, and its pixels are those of a
// render with alpha over white, in the form the pictures take. What lies outside the box is
// neither replayed nor painted, so a picture cut from a page costs what its part of the page
// holds. Null on error or when the box misses the page. When `capacity` bytes at `samples` hold
// the raster of the box (within the page; see RgbRasterBytes) it is painted there, and that
// memory stays the caller's: memory used again is not faulted in again, which on a busy machine
// costs more than painting.
fz_pixmap* RenderAgainPart(PageRun& run, fz_irect box, unsigned char* samples = nullptr,
                           std::size_t capacity = 0);
// The same, replayed in `ctx` with `session` instead of the run's own: a render on another thread,
// in that thread's context and a session of its own (see ReplaySessionOf). It reads the run
// (its list, scale, box and cookie) and changes nothing of it, so several may run at once while
// the run's thread leaves the run alone. A grey raster (`colours`, only for a list
// ColoursOfList finds grey) holds one sample a pixel, and `capacity` is measured against that.
fz_pixmap* RenderPartIn(const PageRun& run, fz_context* ctx, CaptureSession& session, fz_irect box,
                        unsigned char* samples = nullptr, std::size_t capacity = 0,
                        RasterColours colours = RasterColours::kRgb);
// A session that replays as `session` does (its switches and skip list) and has found nothing
// yet. The painting of a replay depends on nothing else of the session: what a replay finds
// only adds to the page's records.
CaptureSession ReplaySessionOf(const CaptureSession& session);
// The bytes of an RGB raster without alpha over `box`, rows unpadded.
std::size_t RgbRasterBytes(fz_irect box);
// The same for a raster of `colours`.
std::size_t RasterBytes(fz_irect box, RasterColours colours);
// Which device paints a picture of the run's page.
enum class PagePainter {
  kPlain,     // the library's draw device: everything, whatever the session's draw mode
  kSmoothed,  // the same, pictures the library would enlarge in blocks painted smoothly
  kCapture,   // the capture draw device: what the session's draw mode asks
};
// Renders the list at `ctm` into a new white pixmap with alpha, of `colorspace`, over the page's
// bounds so transformed. Null on a library error.
fz_pixmap* RenderRunPixmap(PageRun& run, fz_matrix ctm, fz_colorspace* colorspace,
                           PagePainter painter);
// The same for the pixels of `box` only (device pixels at `ctm`): what lies outside is not
// painted, so a part of a large page costs what the part holds.
fz_pixmap* RenderRunPixmapPart(PageRun& run, fz_matrix ctm, fz_irect box, fz_colorspace* colorspace,
                               PagePainter painter);
// Paints the pixels of `box` (device pixels at `ctm`) onto the caller's `samples` as they are
// (nothing is cleared first): pixels of `colorspace` with alpha, rows top to bottom,
// strideBytes apart. False on a library error.
bool PaintRunInto(PageRun& run, fz_matrix ctm, fz_irect box, fz_colorspace* colorspace,
                  unsigned char* samples, int strideBytes, PagePainter painter);
