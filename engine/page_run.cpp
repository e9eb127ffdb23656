// The library-facing steps of a page conversion. Plain data only in these frames: the library's
// errors jump through them.
#include <cstdio>

#include "engine/capture/actual_text_locator.h"
#include "engine/capture/capture_draw_device.h"
#include "engine/capture/display_list.h"
#include "engine/capture/text_page.h"
#include "engine/capture/text_turn.h"
#include "engine/content_damage.h"
#include "engine/glyph_names.h"
#include "engine/mupdf_context.h"
#include "engine/page_run.h"
#include "engine/render_budget.h"
#include "engine/text_stage.h"

namespace {

// Whether a raster carries alpha: an opaque one is smaller and is painted with no alpha to keep.
enum class RasterAlpha { kWith, kWithout };

// A white raster over `box` (RGB unless told), with alpha unless told; painted in `samples` when
// given (they must hold its rows unpadded, and stay the caller's), else in memory of its own.
fz_pixmap* NewWhiteRaster(fz_context* ctx, fz_irect box, fz_colorspace* colorspace = nullptr,
                          RasterAlpha alpha = RasterAlpha::kWith,
                          unsigned char* samples = nullptr) {
  if (colorspace == nullptr) colorspace = fz_device_rgb(ctx);
  const int alphaChannel = alpha == RasterAlpha::kWith ? 1 : 0;
  fz_pixmap* pix =
      samples != nullptr
          ? fz_new_pixmap_with_bbox_and_data(ctx, colorspace, box, nullptr, alphaChannel, samples)
          : fz_new_pixmap_with_bbox(ctx, colorspace, box, nullptr, alphaChannel);
  fz_clear_pixmap_with_value(ctx, pix, 255);
  return pix;
}

// Replays the run's list in `ctx` into a new capture draw device on `pix` (a plain draw device
// when `session` asks for a plain render), leaving out what misses the pixmap. The device goes to
// *keep when given (its records are read later).
void ReplayInto(const PageRun& run, fz_context* ctx, CaptureSession& session, fz_pixmap* pix,
                fz_device** keep = nullptr) {
  const fz_irect box = fz_pixmap_bbox(ctx, pix);
  fz_device* dev = NewCaptureDrawDevice(ctx, pix, session);
  fz_try(ctx) {
    ReplayDisplayItems(ctx, *run.list, dev, session, run.scale, box, run.cookie,
                       ReplayTarget::kRaster);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) {
    if (keep != nullptr) {
      *keep = dev;
    } else {
      fz_drop_device(ctx, dev);
    }
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

// Replays the run's list into a capture device without a raster; the device goes to
// run.captureDevice (its records are read later).
void RecordInto(PageRun& run) {
  fz_context* ctx = run.ctx;
  fz_device* dev = NewCaptureOnlyDevice(ctx, run.pixelBox, run.session);
  run.captureDevice = dev;
  ReplayDisplayItems(ctx, *run.list, dev, run.session, run.scale, run.pixelBox, run.cookie);
  fz_close_device(ctx, dev);
}

// The list paints text alone (with clips, groups and layers around it): no picture or drawing
// of it can be cut from a raster, so a capture render need not paint one.
bool PaintsOnlyText(const DisplayItemList& list) {
  for (const DisplayItem& item : list.items) {
    switch (item.kind) {
      case DisplayItemKind::FillText:
      case DisplayItemKind::StrokeText:
      case DisplayItemKind::ClipText:
      case DisplayItemKind::ClipStrokeText:
      case DisplayItemKind::IgnoreText:
      case DisplayItemKind::ClipPath:
      case DisplayItemKind::ClipStrokePath:
      case DisplayItemKind::PopClip:
      case DisplayItemKind::BeginGroup:
      case DisplayItemKind::EndGroup:
      case DisplayItemKind::RenderFlags:
      case DisplayItemKind::SetDefaultColorspaces:
      case DisplayItemKind::BeginLayer:
      case DisplayItemKind::EndLayer: break;
      default: return false;
    }
  }
  return true;
}

// Replays the run's list at `ctm` onto `pix` as it is, limited to the pixmap's own box.
// Throws a library error on failure.
void PaintRunOnto(PageRun& run, fz_matrix ctm, fz_pixmap* pix, PagePainter painter) {
  fz_context* ctx = run.ctx;
  fz_device* dev = painter == PagePainter::kCapture ? NewCaptureDrawDevice(ctx, pix, run.session)
                                                    : fz_new_draw_device(ctx, fz_identity, pix);
  const ReplayTarget target =
      painter == PagePainter::kSmoothed ? ReplayTarget::kSmoothRaster : ReplayTarget::kRaster;
  fz_try(ctx) {
    ReplayDisplayItems(ctx, *run.list, dev, run.session, ctm, fz_pixmap_bbox(ctx, pix), run.cookie,
                       target);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

// Records the page again turned so that its text reads upright when most of it reads upside down
// or runs up or down the page as shown; a quarter turn swaps the bounds' width and height. Only
// such a page pays for a second recording. Throws a library error on failure.
void TurnTextUpright(PageRun& run, fz_page* page) {
  const UprightTurn upright = MostTextTurn(*run.list);
  if (upright == UprightTurn::kNone) return;
  const fz_matrix turn = TurnWithin(run.bounds, upright);
  DisplayItemList* turned = RecordPage(run.ctx, page, run.cookie, turn);
  DropDisplayItemList(run.ctx, run.list);
  run.list = turned;
  run.turn = turn;
  run.upright = upright;
  run.bounds = fz_transform_rect(run.bounds, turn);
}

// Whether the recording met marked content: the library reports each marked sequence as a layer.
bool HoldsMarkedContent(const DisplayItemList& list) {
  for (const DisplayItem& item : list.items) {
    if (item.kind == DisplayItemKind::BeginLayer) return true;
  }
  return false;
}

// Reads where the page's marked runs of replacement text land, for a page whose recording met
// marked content at all. A page whose content cannot be read again keeps the runs found before
// the failure; their other glyphs read as their own characters.
void LocateMarkedRuns(PageRun& run) {
  fz_context* ctx = run.ctx;
  run.actualTextRead = true;
  if (run.page == nullptr || run.list == nullptr || !HoldsMarkedContent(*run.list)) return;
  fz_try(ctx) { LocateActualText(ctx, run.page, run.turn, run.cookie, run.actualText); }
  fz_catch(ctx) {}
}

// LoadAndRecordPage without the look at the page's content.
bool LoadAndRecord(PageRun& run, fz_document* doc, int pageNumber, PageTurn turn) {
  fz_context* ctx = run.ctx;
  fz_page* page = nullptr;
  fz_var(page);
  // Below 1 there is no page, and INT_MIN - 1 would overflow.
  if (pageNumber < 1) {
    PrintPageLoadError(pageNumber);
    return false;
  }
  fz_try(ctx) { page = fz_load_page(ctx, doc, pageNumber - 1); }
  fz_catch(ctx) {
    PrintPageLoadError(pageNumber);
    return false;
  }
  bool ok = true;
  fz_try(ctx) {
    run.bounds = fz_bound_page(ctx, page);
    if (run.glyphScanDone != nullptr)
      run.fonts = PreparePageFonts(
          ctx, page, {*run.glyphScanDone, *run.hexGlyphNames, run.fontNotes, run.keptFontObjects});
    run.list = RecordPage(ctx, page, run.cookie);
    if (turn == PageTurn::kTextUpright) TurnTextUpright(run, page);
    if (run.picturesLeftOut != nullptr) *run.picturesLeftOut += run.list->picturesLeftOut;
  }
  fz_catch(ctx) { ok = false; }
  if (!ok) {
    DropPageFonts(ctx, run.fonts);
    run.fonts = nullptr;
    DropDisplayItemList(ctx, run.list);
    run.list = nullptr;
    fz_drop_page(ctx, page);
    return false;
  }
  run.page = page;
  return true;
}

}  // namespace

bool LoadAndRecordPage(PageRun& run, fz_document* doc, int pageNumber, PageTurn turn) {
  const LibraryWarningWatch watch(run.ctx);
  if (!LoadAndRecord(run, doc, pageNumber, turn)) return false;
  run.contentDamaged = watch.Warned() && PageContentDamaged(run.ctx, run.page, run.cookie);
  return true;
}

bool RunTextPass(PageRun& run, FakeBold fakeBold) {
  fz_context* ctx = run.ctx;
  CaptureSession& session = run.session;
  fz_device* dev = nullptr;
  bool ok = true;
  fz_var(dev);
  session.marksFakeBold = fakeBold == FakeBold::kMark;
  if (!run.actualTextRead) LocateMarkedRuns(run);
  fz_try(ctx) {
    dev = BeginTextPass(ctx, &run.textPage, run.bounds, run.fonts, session, &run.actualText);
    ReplayDisplayItems(ctx, *run.list, dev, session, fz_identity, fz_infinite_irect, run.cookie);
    fz_close_device(ctx, dev);
  }
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) { ok = false; }
  session.marksFakeBold = false;
  return ok;
}

bool RunCaptureRender(PageRun& run, CaptureBoxes boxes, CaptureRaster raster) {
  fz_context* ctx = run.ctx;
  CaptureSession& session = run.session;
  // A huge page is captured at a lower resolution; everything cut from or measured on the
  // raster reads the resolution it was made at.
  session.renderDpi =
      DpiWithinPixelBudget(run.bounds.x1 - run.bounds.x0, run.bounds.y1 - run.bounds.y0,
                           session.renderDpi, kMaxCapturePixels);
  const float s = session.renderDpi / 72.0f;
  run.scale = fz_scale(s, s);
  run.pixelBox = fz_round_rect(fz_transform_rect(run.bounds, run.scale));
  if (boxes == CaptureBoxes::kClear) session.captureRects.clear();
  session.hiddenGlyphRecords.clear();
  bool ok = true;
  fz_try(ctx) {
    if (raster == CaptureRaster::kPainted && !PaintsOnlyText(*run.list)) {
      run.capture = NewWhiteRaster(ctx, run.pixelBox);
      ReplayInto(run, ctx, run.session, run.capture, &run.captureDevice);
    } else {
      RecordInto(run);
    }
  }
  fz_catch(ctx) { ok = false; }
  return ok;
}

std::size_t RgbRasterBytes(fz_irect box) { return RasterBytes(box, RasterColours::kRgb); }

std::size_t RasterBytes(fz_irect box, RasterColours colours) {
  if (fz_is_empty_irect(box)) return 0;
  const std::size_t samples = colours == RasterColours::kGrey ? 1 : 3;
  return static_cast<std::size_t>(box.x1 - box.x0) * static_cast<std::size_t>(box.y1 - box.y0) *
         samples;
}

fz_pixmap* RenderAgainPart(PageRun& run, fz_irect box, unsigned char* samples,
                           std::size_t capacity) {
  return RenderPartIn(run, run.ctx, run.session, box, samples, capacity);
}

CaptureSession ReplaySessionOf(const CaptureSession& session) {
  CaptureSession copy;
  copy.drawMode = session.drawMode;
  copy.marksFakeBold = session.marksFakeBold;
  copy.renderDpi = session.renderDpi;
  copy.leavesOutSkippedDrawings = session.leavesOutSkippedDrawings;
  copy.skipList = session.skipList;
  return copy;
}

fz_pixmap* RenderPartIn(const PageRun& run, fz_context* ctx, CaptureSession& session, fz_irect box,
                        unsigned char* samples, std::size_t capacity, RasterColours colours) {
  box = fz_intersect_irect(box, run.pixelBox);
  if (fz_is_empty_irect(box)) return nullptr;
  if (capacity < RasterBytes(box, colours)) samples = nullptr;
  fz_var(samples);
  fz_pixmap* pix = nullptr;
  fz_var(pix);
  fz_try(ctx) {
    fz_colorspace* colorspace =
        colours == RasterColours::kGrey ? fz_device_gray(ctx) : fz_device_rgb(ctx);
    pix = NewWhiteRaster(ctx, box, colorspace, RasterAlpha::kWithout, samples);
    ReplayInto(run, ctx, session, pix);
  }
  fz_catch(ctx) {
    fz_drop_pixmap(ctx, pix);
    pix = nullptr;
  }
  return pix;
}

fz_pixmap* RenderRunPixmap(PageRun& run, fz_matrix ctm, fz_colorspace* colorspace,
                           PagePainter painter) {
  return RenderRunPixmapPart(run, ctm, fz_round_rect(fz_transform_rect(run.bounds, ctm)),
                             colorspace, painter);
}

fz_pixmap* RenderRunPixmapPart(PageRun& run, fz_matrix ctm, fz_irect box, fz_colorspace* colorspace,
                               PagePainter painter) {
  fz_context* ctx = run.ctx;
  fz_pixmap* pix = nullptr;
  fz_var(pix);
  fz_try(ctx) {
    pix = NewWhiteRaster(ctx, box, colorspace);
    PaintRunOnto(run, ctm, pix, painter);
  }
  fz_catch(ctx) {
    fz_drop_pixmap(ctx, pix);
    pix = nullptr;
  }
  return pix;
}

bool PaintRunInto(PageRun& run, fz_matrix ctm, fz_irect box, fz_colorspace* colorspace,
                  unsigned char* samples, int strideBytes, PagePainter painter) {
  fz_context* ctx = run.ctx;
  fz_pixmap* pix = nullptr;
  bool ok = true;
  fz_var(pix);
  fz_try(ctx) {
    pix = fz_new_pixmap_with_data(ctx, colorspace, box.x1 - box.x0, box.y1 - box.y0, nullptr, 1,
                                  strideBytes, samples);
    // The caller's pixels stand for `box` of the device space.
    pix->x = box.x0;
    pix->y = box.y0;
    PaintRunOnto(run, ctm, pix, painter);
  }
  fz_always(ctx) { fz_drop_pixmap(ctx, pix); }
  fz_catch(ctx) { ok = false; }
  return ok;
}

PageRun::~PageRun() {
  FreeTextPage(ctx, textPage);
  DropPageFonts(ctx, fonts);
  fz_drop_device(ctx, captureDevice);
  fz_drop_pixmap(ctx, capture);
  DropDisplayItemList(ctx, list);
  fz_drop_page(ctx, page);
}
