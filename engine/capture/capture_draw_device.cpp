// The capture draw device: a wrapper that forwards every call to the library's draw device and
// records geometry afterwards. The library's draw device keeps its clip state private, so this
// device keeps its own stack of device-space clip boxes (bottom: the raster's box).
//
// Callbacks are called from the library's C code: they hold no C++ objects with destructors and
// let no C++ exception out. The records live in vectors, whose growth may throw std::bad_alloc:
// every append goes through a helper that catches it and answers null, and the callback then
// raises the library's out-of-memory error.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "engine/capture/capture_draw_device.h"
#include "engine/capture/capture_session.h"
#include "engine/capture/stroke_pieces.h"

namespace {

// A picture placement smaller than this both ways (pixels) is a speck, not a picture.
constexpr float kMinPlacementSize = 1.1f;
// A glyph with more than this share of its width, or of its height, outside the clip is hidden.
constexpr float kHiddenGlyphWidthShare = 0.6f;
constexpr float kHiddenGlyphHeightShare = 0.4f;
// Strokes thinner than this on the device are hairlines, drawn one device pixel wide.
constexpr float kHairlineWidth = 0.1f;
// A paint or group this opaque or more hides what lies under it.
constexpr float kOpaqueAlpha = 0.999f;
// Transparency groups nest rarely more than a few deep; this many are told apart.
constexpr int kMaxTrackedGroups = 64;

}  // namespace

namespace {

// One level of the clip stack: the box the clip lets paint through, and whether the clip has
// holes or gaps inside that box (a ring, several areas, an outline, glyphs or a mask), so that
// what is painted through it covers only part of the box. Levels inside a hollow one are
// hollow too.
struct ClipLevel {
  fz_irect box;
  int hollow;
};
// What a pushed clip lets paint through its box: all of it, or only parts (a hollow level).
enum class ClipCover { kWhole, kHollow };

constexpr unsigned kCaptureMagic = 0x43415054;  // tells our devices apart after fz_close_device

// No group: the index of a path that is not there.
constexpr std::size_t kNoPath = static_cast<std::size_t>(-1);

// What the device recorded, owned by the device (the library allocates the device itself, so
// the vectors live in an object of their own).
struct CaptureRecords {
  std::vector<CapturedPath> paths;
  std::size_t lastFill = kNoPath;  // index of the first group of the last captured fill
  std::vector<CapturedPlacement> placements;
};

struct CaptureDevice {
  fz_device super;
  unsigned magic;
  fz_device* inner;
  CaptureSession* session;  // how to replay, and where the painted boxes and hidden glyphs go
  fz_path* emptyPath;       // the clip that stands for a text clip whose glyphs are not painted
  ClipLevel* clips;
  int clipCount, clipCap;
  int openTiles;  // tiles begun and not yet ended: their content is painted, not captured
  // Soft masks being defined: their content only shapes the mask and shows nowhere on the page,
  // so it is painted into the mask and not captured.
  int openMasks;
  // Transparency groups open, and how many of them are blended or not opaque; which of the
  // first kMaxTrackedGroups are, bit by bit (deeper ones count as see-through when opened so).
  int openGroups;
  int seeThroughGroups;
  std::uint64_t seeThroughBits;
  CaptureRecords* records;
};

CaptureDevice* Dev(fz_device* dev) { return reinterpret_cast<CaptureDevice*>(dev); }

fz_irect TopClip(CaptureDevice* d) { return d->clips[d->clipCount - 1].box; }
int TopClipHollow(CaptureDevice* d) { return d->clips[d->clipCount - 1].hollow; }
int ClipDepth(CaptureDevice* d) { return d->clipCount - 1; }
// The open levels that cut what is painted by a shape of their own: a group's level only bounds
// its content (the library opens one over the whole of a page that blends anywhere).
int CuttingClipDepth(CaptureDevice* d) { return std::max(0, ClipDepth(d) - d->openGroups); }

void PushClip(fz_context* ctx, CaptureDevice* d, fz_irect box,
              ClipCover cover = ClipCover::kWhole) {
  const int inherited = d->clipCount > 0 ? TopClipHollow(d) : 0;
  if (d->clipCount == d->clipCap) {
    const int cap = d->clipCap * 2 + 16;
    d->clips = static_cast<ClipLevel*>(fz_realloc(ctx, d->clips, sizeof(ClipLevel) * cap));
    d->clipCap = cap;
  }
  d->clips[d->clipCount++] = {box, cover == ClipCover::kHollow || inherited ? 1 : 0};
}

void CountMoveTo(fz_context*, void* arg, float, float) { ++*static_cast<int*>(arg); }
void IgnoreLineTo(fz_context*, void*, float, float) {}
void IgnoreCurveTo(fz_context*, void*, float, float, float, float, float, float) {}
void IgnoreClosePath(fz_context*, void*) {}

// A clip path of more than one subpath leaves holes or gaps in its box: an outer and an inner
// rectangle clip to a ring (even-odd, or non-zero with the inner one wound the other way), two
// rectangles to two separate areas.
bool HasSeveralSubpaths(fz_context* ctx, const fz_path* path) {
  fz_path_walker walker{};
  walker.moveto = CountMoveTo;
  walker.lineto = IgnoreLineTo;
  walker.curveto = IgnoreCurveTo;
  walker.closepath = IgnoreClosePath;
  int subpaths = 0;
  fz_walk_path(ctx, path, &walker, &subpaths);
  return subpaths > 1;
}

// Pops one level; the raster's own box stays.
void PopClip(CaptureDevice* d) {
  if (d->clipCount > 1) --d->clipCount;
}

// Glyphs are left out and geometry recorded: a capture pass, outside any tile and any soft
// mask's definition.
bool Capturing(const CaptureDevice* d) {
  return d->session->drawMode == DrawReplayMode::kCapture && d->openTiles == 0 && d->openMasks == 0;
}
float PointsPerUnit(const CaptureSession& session) { return 72.0f / session.renderDpi; }

void ThrowOutOfMemory(fz_context* ctx) {
  fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while capturing");
}

fz_irect Clipped(fz_irect box, fz_irect clip) { return fz_intersect_irect(box, clip); }

void CaptureColor(fz_context* ctx, fz_colorspace* cs, const float* color, float alpha,
                  fz_color_params params, float out[3]) {
  float rgb[3] = {0, 0, 0};
  if (cs != nullptr && color != nullptr)
    fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
  BlendCaptureColor(rgb, alpha, out);
}

// Appends a default record to `records` and gives it; null when out of memory. Never throws.
template <typename Record>
Record* AppendRecord(std::vector<Record>& records) noexcept {
  try {
    return &records.emplace_back();
  } catch (...) {
    return nullptr;
  }
}

bool ReachesBeyondVisibleBox(const CapturedPath* g) {
  return g->x0 < g->vx0 - 6 || g->y0 < g->vy0 - 6 || g->x1 > g->vx1 + 6 || g->y1 > g->vy1 + 6;
}

// ---- Walking a path into groups of pieces ----

// Plain data, as the library's error handling may jump over the frame that holds it. Groups are
// named by index: appending a group moves the others.
struct PathWalk {
  CaptureSession* session;
  std::vector<CapturedPath>* paths;
  fz_matrix ctm;
  float s;  // points per device unit
  int stroke;
  int clipDepth;
  std::size_t current;  // the group being walked: always the last one
  std::size_t first;    // first finished group of a fill, or kNoPath
  fz_point start, cur;
  int count;  // pieces in the current subpath
  int any;    // the path had a command
  int stopped;
  // Pieces of a stroke:
  float r, g, b, width;
  DashClass dash;
};

CapturedPath& Current(PathWalk* w) { return (*w->paths)[w->current]; }

void AddSegment(fz_context* ctx, PathWalk* w, fz_point p0, fz_point p1, fz_point p2, fz_point p3,
                int curve) {
  CapturedSegment* seg = AppendRecord(Current(w).segments);
  if (seg == nullptr) ThrowOutOfMemory(ctx);
  const fz_point q0 = fz_transform_point(p0, w->ctm);
  const fz_point q1 = fz_transform_point(p1, w->ctm);
  const fz_point q2 = fz_transform_point(p2, w->ctm);
  const fz_point q3 = fz_transform_point(p3, w->ctm);
  seg->p0x = q0.x * w->s;
  seg->p0y = q0.y * w->s;
  seg->p1x = q1.x * w->s;
  seg->p1y = q1.y * w->s;
  seg->p2x = q2.x * w->s;
  seg->p2y = q2.y * w->s;
  seg->p3x = q3.x * w->s;
  seg->p3y = q3.y * w->s;
  seg->isCurve = curve;
  if (w->stroke) {
    seg->isStroked = 1;
    seg->dash = w->dash;
    seg->r = w->r;
    seg->g = w->g;
    seg->b = w->b;
    seg->lineWidth = w->width;
  }
  SegmentBounds(*seg);
  ++w->count;
}

void FinishStrokeGroup(PathWalk* w) {
  CapturedPath* c = &Current(w);
  PathBounds(c);
  c->clipped = w->clipDepth > 0 && ReachesBeyondVisibleBox(c) ? 1 : 0;
  w->session->AddCaptureRect(c->x0, c->y0, c->x1, c->y1);
}

// Where a fill path's group ends: at a further subpath's move, or at the end of the path.
enum class FillGroupEnd { kAtMoveTo, kPathEnd };

void FinishFillGroup(PathWalk* w, FillGroupEnd end) {
  CapturedPath* c = &Current(w);
  PathBounds(c);
  if (w->first == kNoPath) {
    w->first = w->current;
  } else if (SubpathOverlapsMuch(&(*w->paths)[w->first], c)) {
    // A frame drawn as outer and inner outline: keep the outer one only.
    std::vector<CapturedPath>& paths = *w->paths;
    paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(w->first) + 1, paths.end());
    paths[w->first].clipped = 1;
    w->current = w->first;
    w->stopped = 1;
    return;
  }
  const int shape = AnalyseCapturedRect(c);
  if (end == FillGroupEnd::kAtMoveTo && shape > 0) {
    // Curved or slanted pieces before a further subpath: the rest of the path is not captured.
    c->clipped = 1;
    w->stopped = 1;
    return;
  }
  c->notBoxShaped = shape > 0 || !IsRectangleChain(c) ? 1 : 0;
  c->visible = IsVisibleFill(c, *w->session) ? 1 : 0;
  if (c->visible) {
    if (w->clipDepth > 0 && ReachesBeyondVisibleBox(c)) c->clipped = 1;
    if (!c->clipped && c->filled &&
        (c->r < kNearWhiteChannel || c->g < kNearWhiteChannel || c->b < kNearWhiteChannel)) {
      w->session->AddCaptureRect(c->x0, c->y0, c->x1, c->y1);
    }
  }
}

void WalkMoveTo(fz_context* ctx, void* arg, float x, float y) {
  auto* w = static_cast<PathWalk*>(arg);
  if (w->stopped) return;
  w->any = 1;
  if (!Current(w).segments.empty()) {
    if (w->stroke) {
      FinishStrokeGroup(w);
    } else {
      FinishFillGroup(w, FillGroupEnd::kAtMoveTo);
    }
    if (w->stopped) return;
    CapturedPath* next = AppendRecord(*w->paths);
    if (next == nullptr) ThrowOutOfMemory(ctx);
    const CapturedPath* done = &(*w->paths)[w->current];
    next->vx0 = done->vx0;
    next->vy0 = done->vy0;
    next->vx1 = done->vx1;
    next->vy1 = done->vy1;
    next->displayItemNo = w->session->currentDisplayItem;
    if (!w->stroke) {
      next->filled = 1;
      next->r = done->r;
      next->g = done->g;
      next->b = done->b;
      next->ordinal = done->ordinal;
      next->throughHollowClip = done->throughHollowClip;
      next->seeThroughPaint = done->seeThroughPaint;
    }
    w->current = w->paths->size() - 1;
  }
  w->count = 0;
  w->start = w->cur = fz_make_point(x, y);
}

void WalkLineTo(fz_context* ctx, void* arg, float x, float y) {
  auto* w = static_cast<PathWalk*>(arg);
  if (w->stopped) return;
  w->any = 1;
  const fz_point p = fz_make_point(x, y);
  AddSegment(ctx, w, w->cur, p, w->cur, w->cur, 0);
  w->cur = p;
}

void WalkCurveTo(fz_context* ctx, void* arg, float x1, float y1, float x2, float y2, float x3,
                 float y3) {
  auto* w = static_cast<PathWalk*>(arg);
  if (w->stopped) return;
  w->any = 1;
  const fz_point end = fz_make_point(x3, y3);
  AddSegment(ctx, w, w->cur, end, fz_make_point(x1, y1), fz_make_point(x2, y2), 1);
  w->cur = end;
}

void WalkClosePath(fz_context* ctx, void* arg) {
  auto* w = static_cast<PathWalk*>(arg);
  if (w->stopped) return;
  w->any = 1;
  AddSegment(ctx, w, w->cur, w->start, w->cur, w->cur, 0);
  Current(w).closed = 1;
  w->cur = w->start;
}

// Only the four basic callbacks: the library then hands rectangles over as move-to, three
// line-tos and a close-path, and quadratic curves as cubic ones.
const fz_path_walker* CaptureWalker() {
  static const fz_path_walker walker = [] {
    fz_path_walker w{};
    w.moveto = WalkMoveTo;
    w.lineto = WalkLineTo;
    w.curveto = WalkCurveTo;
    w.closepath = WalkClosePath;
    return w;
  }();
  return &walker;
}

// Walks a fill into groups from `paths[group]`, the last group, on.
void CaptureFilledPath(fz_context* ctx, CaptureSession& session, std::vector<CapturedPath>& paths,
                       std::size_t group, int clipDepth, const fz_path* path, fz_matrix ctm) {
  PathWalk w{};
  w.session = &session;
  w.paths = &paths;
  w.ctm = ctm;
  w.s = PointsPerUnit(session);
  w.clipDepth = clipDepth;
  w.current = group;
  w.first = kNoPath;
  fz_walk_path(ctx, path, CaptureWalker(), &w);
  if (w.stopped) return;
  if (w.any && (w.cur.x != w.start.x || w.cur.y != w.start.y)) {
    if (w.count < 2) {
      Current(&w).filled = 0;
    } else {
      AddSegment(ctx, &w, w.cur, w.start, w.cur, w.cur, 0);
    }
  }
  if (!Current(&w).segments.empty()) FinishFillGroup(&w, FillGroupEnd::kPathEnd);
}

// Walks a stroke into groups from `paths[group]`, the last group, on.
void CaptureStrokedPath(fz_context* ctx, CaptureSession& session, int clipDepth,
                        std::vector<CapturedPath>& paths, std::size_t group, const fz_path* path,
                        fz_matrix ctm, DashClass dash, float deviceWidth, const float rgb[3]) {
  PathWalk w{};
  w.session = &session;
  w.paths = &paths;
  w.first = kNoPath;
  w.ctm = ctm;
  w.s = PointsPerUnit(session);
  w.stroke = 1;
  w.clipDepth = clipDepth;
  w.current = group;
  w.r = rgb[0];
  w.g = rgb[1];
  w.b = rgb[2];
  w.width = deviceWidth * w.s;
  w.dash = dash;
  fz_walk_path(ctx, path, CaptureWalker(), &w);
  if (!Current(&w).segments.empty()) FinishStrokeGroup(&w);
}

// What a placement lets show of what lies under its box, besides its clip.
enum class PlacementPaint { kOpaque, kSeeThrough };

// A placement of `box` (device units, x0 <= x1) in whole points.
void RecordPlacement(fz_context* ctx, CaptureDevice* d, float x0, float y0, float x1, float y1,
                     int insideClip, PlacementPaint paint = PlacementPaint::kOpaque) {
  CapturedPlacement* p = AppendRecord(d->records->placements);
  if (p == nullptr) ThrowOutOfMemory(ctx);
  CaptureSession& session = *d->session;
  const float s = PointsPerUnit(session);
  p->x0 = static_cast<int>(x0 * s);
  p->y0 = static_cast<int>(y0 * s);
  p->x1 = static_cast<int>(x1 * s + 1);
  p->y1 = static_cast<int>(y1 * s + 1);
  p->deviceWidth = x1 - x0;
  p->deviceHeight = y1 - y0;
  p->displayItemNo = session.currentDisplayItem;
  p->ordinal = session.replayOrdinal;
  p->insideClip = insideClip;
  p->seeThroughPaint = paint == PlacementPaint::kSeeThrough ? 1 : 0;
  session.AddCaptureRect(p->x0, p->y0, p->x1, p->y1);
}

// How a picture painted with `alpha` covers its box: one not opaque, in a see-through group, or
// whose colours in a key range are left unpainted (a logo's white ground keyed out) shows what
// lies under it.
PlacementPaint PicturePaint(const CaptureDevice* d, const fz_image* image, float alpha) {
  const bool keyedOut = image->use_colorkey != 0;
  return alpha < kOpaqueAlpha || d->seeThroughGroups > 0 || keyedOut ? PlacementPaint::kSeeThrough
                                                                     : PlacementPaint::kOpaque;
}

void CaptureImagePlacement(fz_context* ctx, CaptureDevice* d, fz_matrix ctm, PlacementPaint paint) {
  const fz_irect box = Clipped(fz_round_rect(fz_transform_rect(fz_unit_rect, ctm)), TopClip(d));
  if (fz_is_empty_irect(box)) return;
  const float x0 = std::max(0.0f, static_cast<float>(box.x0));
  const float y0 = std::max(0.0f, static_cast<float>(box.y0));
  const float x1 = static_cast<float>(box.x1);
  const float y1 = static_cast<float>(box.y1);
  if (x1 - x0 < kMinPlacementSize && y1 - y0 < kMinPlacementSize) return;
  RecordPlacement(ctx, d, x0, y0, x1, y1, CuttingClipDepth(d) > 0 ? 1 : 0, paint);
}

void CaptureShadeArea(fz_context* ctx, CaptureDevice* d, fz_irect box) {
  RecordPlacement(ctx, d, static_cast<float>(box.x0), static_cast<float>(box.y0),
                  static_cast<float>(box.x1), static_cast<float>(box.y1), 1);
}

// ---- Glyphs ----

bool IsColouredType3Glyph(fz_font* font, int gid) {
  if (font->t3procs == nullptr || font->t3flags == nullptr || gid < 0 || gid >= 256) return false;
  const unsigned flags = font->t3flags[gid];
  return (flags & FZ_DEVFLAG_COLOR) != 0 || (flags & FZ_DEVFLAG_MASK) == 0;
}

// Whether the replay vouches that every glyph of `text`, drawn with `ctm`, lies inside `clip`.
bool VouchedInsideClip(const CaptureSession& session, const fz_text* text, fz_matrix ctm,
                       fz_irect clip) {
  const ReplayTextBox& box = session.currentTextBox;
  if (box.text != text) return false;
  const float matrix[6] = {ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f};
  if (!std::equal(matrix, matrix + 6, box.ctm)) return false;
  return box.x0 >= clip.x0 && box.y0 >= clip.y0 && box.x1 <= clip.x1 && box.y1 <= clip.y1;
}

// Records glyphs whose box lies mostly outside the clip. i counts every item of the text. A text
// whose box the replay vouches for, lying inside the clip, has none to look for.
void RecordHiddenGlyphs(fz_context* ctx, CaptureDevice* d, const fz_text* text, fz_matrix ctm) {
  const fz_irect clip = TopClip(d);
  if (VouchedInsideClip(*d->session, text, ctm, clip)) return;
  int index = 0;
  for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
    for (int i = 0; i < span->len; ++i, ++index) {
      const fz_text_item& item = span->items[i];
      if (item.gid < 0 || IsColouredType3Glyph(span->font, item.gid)) continue;
      fz_matrix trm = span->trm;
      trm.e = item.x;
      trm.f = item.y;
      const fz_irect box =
          fz_round_rect(fz_bound_glyph(ctx, span->font, item.gid, fz_concat(trm, ctm)));
      if (fz_is_empty_irect(box)) continue;
      const fz_irect inside = fz_intersect_irect(box, clip);
      const int insideW = fz_is_empty_irect(inside) ? 0 : inside.x1 - inside.x0;
      const int insideH = fz_is_empty_irect(inside) ? 0 : inside.y1 - inside.y0;
      const float boxW = static_cast<float>(box.x1 - box.x0);
      const float boxH = static_cast<float>(box.y1 - box.y0);
      if (boxW - insideW > kHiddenGlyphWidthShare * boxW ||
          boxH - insideH > kHiddenGlyphHeightShare * boxH) {
        d->session->RecordHiddenGlyph(static_cast<std::uint16_t>(index));
      }
    }
  }
}

// Glyph procedures with their own colours are painted in every mode.
void PaintColouredType3Glyphs(fz_context* ctx, CaptureDevice* d, const fz_text* text, fz_matrix ctm,
                              fz_colorspace* cs, const float* color, float alpha,
                              fz_color_params params) {
  fz_text* coloured = nullptr;
  fz_var(coloured);
  fz_try(ctx) {
    for (const fz_text_span* span = text->head; span != nullptr; span = span->next) {
      for (int i = 0; i < span->len; ++i) {
        const fz_text_item& item = span->items[i];
        if (!IsColouredType3Glyph(span->font, item.gid)) continue;
        if (coloured == nullptr) coloured = fz_new_text(ctx);
        fz_matrix trm = span->trm;
        trm.e = item.x;
        trm.f = item.y;
        fz_show_glyph(ctx, coloured, span->font, trm, item.gid, item.ucs, span->wmode,
                      span->bidi_level, static_cast<fz_bidi_direction>(span->markup_dir),
                      static_cast<fz_text_language>(span->language));
      }
    }
    if (coloured != nullptr) fz_fill_text(ctx, d->inner, coloured, ctm, cs, color, alpha, params);
  }
  fz_always(ctx) { fz_drop_text(ctx, coloured); }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

fz_irect TextClipBox(fz_context* ctx, CaptureDevice* d, const fz_text* text,
                     const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  fz_irect box = Clipped(fz_round_rect(fz_bound_text(ctx, text, stroke, ctm)), TopClip(d));
  if (!fz_is_infinite_rect(scissor)) box = fz_intersect_irect(box, fz_round_rect(scissor));
  return box;
}

// ---- Device callbacks ----

void CloseDevice(fz_context* ctx, fz_device* dev) { fz_close_device(ctx, Dev(dev)->inner); }

void DropDevice(fz_context* ctx, fz_device* dev) {
  CaptureDevice* d = Dev(dev);
  delete d->records;
  d->records = nullptr;
  fz_free(ctx, d->clips);
  fz_drop_path(ctx, d->emptyPath);
  fz_drop_device(ctx, d->inner);
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  const fz_irect area = Clipped(fz_round_rect(fz_bound_path(ctx, path, nullptr, ctm)), TopClip(d));
  if (fz_is_empty_irect(area)) return;
  fz_fill_path(ctx, d->inner, path, evenOdd, ctm, cs, color, alpha, params);
  if (!Capturing(d)) return;

  CaptureSession& session = *d->session;
  CaptureRecords& records = *d->records;
  CapturedPath* g = AppendRecord(records.paths);
  if (g == nullptr) ThrowOutOfMemory(ctx);
  const float s = PointsPerUnit(session);
  g->filled = 1;
  g->x0 = g->vx0 = static_cast<int>(area.x0 * s);
  g->y0 = g->vy0 = static_cast<int>(area.y0 * s);
  g->x1 = g->vx1 = static_cast<int>(area.x1 * s);
  g->y1 = g->vy1 = static_cast<int>(area.y1 * s);
  g->displayItemNo = session.currentDisplayItem;
  g->ordinal = session.replayOrdinal;
  g->throughHollowClip = TopClipHollow(d);
  g->seeThroughPaint = alpha < kOpaqueAlpha || d->seeThroughGroups > 0 ? 1 : 0;
  float rgb[3];
  CaptureColor(ctx, cs, color, alpha, params, rgb);
  g->r = rgb[0];
  g->g = rgb[1];
  g->b = rgb[2];
  records.lastFill = records.paths.size() - 1;
  CaptureFilledPath(ctx, session, records.paths, records.lastFill, ClipDepth(d), path, ctm);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  const fz_irect area = Clipped(fz_round_rect(fz_bound_path(ctx, path, stroke, ctm)), TopClip(d));
  if (fz_is_empty_irect(area)) return;
  // A raster takes a very long line in pieces, which it paints in time proportional to the
  // line's length and which a page's stop can end; what is captured is the whole line.
  if (d->inner->stroke_path != nullptr && StrokesInPieces(ctx, path, stroke, alpha)) {
    StrokePathInPieces(ctx, d->inner, path, stroke, ctm, cs, color, alpha, params);
  } else {
    fz_stroke_path(ctx, d->inner, path, stroke, ctm, cs, color, alpha, params);
  }
  if (!Capturing(d)) return;

  CaptureSession& session = *d->session;
  const float e = std::sqrt(std::fabs(ctm.a * ctm.d - ctm.b * ctm.c));
  float width = stroke->linewidth;
  if (width * e < kHairlineWidth && e > 0) width = 1 / e;
  const float deviceWidth = width * e;
  const DashClass dash =
      stroke->dash_len > 0 ? ClassifyDash(stroke->dash_list, stroke->dash_len, ctm) : kDashSolid;
  const float s = PointsPerUnit(session);
  float rgb[3];
  CaptureColor(ctx, cs, color, alpha, params, rgb);

  const int number = session.currentDisplayItem;
  CaptureRecords& records = *d->records;
  CapturedPath* fill = records.lastFill != kNoPath ? &records.paths[records.lastFill] : nullptr;
  if (fill != nullptr && fill->displayItemNo == number && fill->visible >= 1) {
    // The fill of the same operator: the stroke becomes a property of the filled shape.
    for (CapturedSegment& seg : fill->segments) {
      seg.r = rgb[0];
      seg.g = rgb[1];
      seg.b = rgb[2];
      seg.isStroked = 1;
      seg.dash = dash;
      seg.lineWidth = deviceWidth * s;
    }
    const float h = !fill->segments.empty() ? fill->segments.front().lineWidth / 2 : 0;
    fill->x0 = static_cast<int>(fill->x0 - h);
    fill->y0 = static_cast<int>(fill->y0 - h);
    fill->x1 = static_cast<int>(fill->x1 + h);
    fill->y1 = static_cast<int>(fill->y1 + h);
    AnalyseCapturedRect(fill);
    return;
  }

  CapturedPath* g = AppendRecord(records.paths);
  if (g == nullptr) ThrowOutOfMemory(ctx);
  g->displayItemNo = number;
  g->filled = 0;
  g->ordinal = 0;
  g->vx0 = static_cast<int>(area.x0 * s - deviceWidth * s);
  g->vy0 = static_cast<int>(area.y0 * s - deviceWidth * s);
  g->vx1 = static_cast<int>(area.x1 * s + deviceWidth * s);
  g->vy1 = static_cast<int>(area.y1 * s + deviceWidth * s);
  const std::size_t index = records.paths.size() - 1;
  CaptureStrokedPath(ctx, session, ClipDepth(d), records.paths, index, path, ctm, dash, deviceWidth,
                     rgb);
  AnalyseCapturedRect(&records.paths[index]);
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int evenOdd, fz_matrix ctm,
              fz_rect scissor) {
  CaptureDevice* d = Dev(dev);
  fz_irect box = Clipped(fz_round_rect(fz_bound_path(ctx, path, nullptr, ctm)), TopClip(d));
  if (!fz_is_infinite_rect(scissor)) box = fz_intersect_irect(box, fz_round_rect(scissor));
  PushClip(ctx, d, box, HasSeveralSubpaths(ctx, path) ? ClipCover::kHollow : ClipCover::kWhole);
  fz_clip_path(ctx, d->inner, path, evenOdd, ctm, scissor);
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  CaptureDevice* d = Dev(dev);
  fz_irect box = Clipped(fz_round_rect(fz_bound_path(ctx, path, stroke, ctm)), TopClip(d));
  if (!fz_is_infinite_rect(scissor)) box = fz_intersect_irect(box, fz_round_rect(scissor));
  PushClip(ctx, d, box, ClipCover::kHollow);
  fz_clip_stroke_path(ctx, d->inner, path, stroke, ctm, scissor);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  if (!Capturing(d)) {
    fz_fill_text(ctx, d->inner, text, ctm, cs, color, alpha, params);
    return;
  }
  RecordHiddenGlyphs(ctx, d, text, ctm);
  PaintColouredType3Glyphs(ctx, d, text, ctm, cs, color, alpha, params);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  if (!Capturing(d)) {
    fz_stroke_text(ctx, d->inner, text, stroke, ctm, cs, color, alpha, params);
    return;
  }
  RecordHiddenGlyphs(ctx, d, text, ctm);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_rect scissor) {
  CaptureDevice* d = Dev(dev);
  const fz_irect box = TextClipBox(ctx, d, text, nullptr, ctm, scissor);
  if (!Capturing(d)) {
    PushClip(ctx, d, box, ClipCover::kHollow);
    fz_clip_text(ctx, d->inner, text, ctm, scissor);
    return;
  }
  RecordHiddenGlyphs(ctx, d, text, ctm);
  // The glyphs are not painted into the mask: an empty clip, which the later pop_clip balances.
  PushClip(ctx, d, box, ClipCover::kHollow);
  fz_clip_path(ctx, d->inner, d->emptyPath, 0, ctm, scissor);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  CaptureDevice* d = Dev(dev);
  const fz_irect box = TextClipBox(ctx, d, text, stroke, ctm, scissor);
  if (!Capturing(d)) {
    PushClip(ctx, d, box, ClipCover::kHollow);
    fz_clip_stroke_text(ctx, d->inner, text, stroke, ctm, scissor);
    return;
  }
  RecordHiddenGlyphs(ctx, d, text, ctm);
  PushClip(ctx, d, box, ClipCover::kHollow);
  fz_clip_path(ctx, d->inner, d->emptyPath, 0, ctm, scissor);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  fz_ignore_text(ctx, Dev(dev)->inner, text, ctm);
}

void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  const fz_irect area = Clipped(fz_round_rect(fz_bound_shade(ctx, shade, ctm)), TopClip(d));
  if (fz_is_empty_irect(area)) return;
  fz_fill_shade(ctx, d->inner, shade, ctm, alpha, params);
  if (Capturing(d)) CaptureShadeArea(ctx, d, area);
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  if (image->w == 0 || image->h == 0) return;
  fz_fill_image(ctx, d->inner, image, ctm, alpha, params);
  if (Capturing(d)) CaptureImagePlacement(ctx, d, ctm, PicturePaint(d, image, alpha));
}

void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_colorspace* cs, const float* color, float alpha, fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  if (image->w == 0 || image->h == 0) return;
  fz_fill_image_mask(ctx, d->inner, image, ctm, cs, color, alpha, params);
  // A stencil paints only its set samples, as glyphs do: what lies between them shows.
  if (Capturing(d)) CaptureImagePlacement(ctx, d, ctm, PlacementPaint::kSeeThrough);
}

void ClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_rect scissor) {
  CaptureDevice* d = Dev(dev);
  fz_irect box = Clipped(fz_round_rect(fz_transform_rect(fz_unit_rect, ctm)), TopClip(d));
  if (!fz_is_infinite_rect(scissor)) box = fz_intersect_irect(box, fz_round_rect(scissor));
  PushClip(ctx, d, box, ClipCover::kHollow);
  fz_clip_image_mask(ctx, d->inner, image, ctm, scissor);
}

void PopClipCallback(fz_context* ctx, fz_device* dev) {
  CaptureDevice* d = Dev(dev);
  PopClip(d);
  fz_pop_clip(ctx, d->inner);
}

void BeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
               const float* bc, fz_color_params params) {
  CaptureDevice* d = Dev(dev);
  PushClip(ctx, d, Clipped(fz_round_rect(area), TopClip(d)));
  ++d->openMasks;
  fz_begin_mask(ctx, d->inner, area, luminosity, cs, bc, params);
}

// The mask is defined; what follows until its level is popped is painted through it, in part
// only (faded or cut out where the mask is not opaque), as through a clip with holes.
void EndMask(fz_context* ctx, fz_device* dev) {
  CaptureDevice* d = Dev(dev);
  if (d->openMasks > 0) --d->openMasks;
  if (d->clipCount > 1) d->clips[d->clipCount - 1].hollow = 1;
  fz_end_mask(ctx, d->inner);
}

void BeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                int knockout, int blendmode, float alpha) {
  CaptureDevice* d = Dev(dev);
  PushClip(ctx, d, Clipped(fz_round_rect(area), TopClip(d)));
  const bool seeThrough = blendmode != FZ_BLEND_NORMAL || alpha < kOpaqueAlpha;
  if (d->openGroups < kMaxTrackedGroups && seeThrough) d->seeThroughBits |= 1ull << d->openGroups;
  if (seeThrough) ++d->seeThroughGroups;
  ++d->openGroups;
  fz_begin_group(ctx, d->inner, area, cs, isolated, knockout, blendmode, alpha);
}

void EndGroup(fz_context* ctx, fz_device* dev) {
  CaptureDevice* d = Dev(dev);
  PopClip(d);
  if (d->openGroups > 0) {
    --d->openGroups;
    const bool tracked = d->openGroups < kMaxTrackedGroups;
    const std::uint64_t bit = tracked ? 1ull << d->openGroups : 0;
    // A see-through group deeper than the bits hold stays counted after it ends: the count errs
    // towards see-through, which only keeps text that a fill might have hidden.
    if (tracked && (d->seeThroughBits & bit) != 0 && d->seeThroughGroups > 0) {
      --d->seeThroughGroups;
      d->seeThroughBits &= ~bit;
    }
  }
  fz_end_group(ctx, d->inner);
}

int BeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
              fz_matrix ctm, int id) {
  CaptureDevice* d = Dev(dev);
  PushClip(ctx, d, Clipped(fz_round_rect(fz_transform_rect(area, ctm)), TopClip(d)));
  // The tile's content is painted completely, glyphs included, and nothing in it is captured.
  ++d->openTiles;
  return fz_begin_tile_id(ctx, d->inner, area, view, xstep, ystep, ctm, id);
}

void EndTile(fz_context* ctx, fz_device* dev) {
  CaptureDevice* d = Dev(dev);
  const fz_irect covered = TopClip(d);
  PopClip(d);
  if (d->openTiles > 0) --d->openTiles;
  fz_end_tile(ctx, d->inner);
  // The area of an outermost tile of a capture pass is recorded like a shading.
  if (Capturing(d) && !fz_is_empty_irect(covered)) CaptureShadeArea(ctx, d, covered);
}

void RenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
  fz_render_flags(ctx, Dev(dev)->inner, set, clear);
}

void SetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* cs) {
  fz_set_default_colorspaces(ctx, Dev(dev)->inner, cs);
}

void BeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
  fz_begin_layer(ctx, Dev(dev)->inner, name);
}

void EndLayer(fz_context* ctx, fz_device* dev) { fz_end_layer(ctx, Dev(dev)->inner); }

}  // namespace

namespace {

// A capture device forwarding to `inner` (taken over, even on failure), with the clip stack's
// bottom at `box`.
fz_device* NewCaptureDeviceOver(fz_context* ctx, fz_device* inner, fz_irect box,
                                CaptureSession& session) {
  CaptureDevice* d = nullptr;
  fz_var(d);
  fz_try(ctx) {
    d = reinterpret_cast<CaptureDevice*>(fz_new_device_of_size(ctx, sizeof(CaptureDevice)));
  }
  fz_catch(ctx) {
    fz_drop_device(ctx, inner);
    fz_rethrow(ctx);
  }
  d->magic = kCaptureMagic;
  d->session = &session;
  d->inner = inner;
  d->super.close_device = CloseDevice;
  d->super.drop_device = DropDevice;
  d->records = new (std::nothrow) CaptureRecords;
  d->super.fill_path = FillPath;
  d->super.stroke_path = StrokePath;
  d->super.clip_path = ClipPath;
  d->super.clip_stroke_path = ClipStrokePath;
  d->super.fill_text = FillText;
  d->super.stroke_text = StrokeText;
  d->super.clip_text = ClipText;
  d->super.clip_stroke_text = ClipStrokeText;
  d->super.ignore_text = IgnoreText;
  d->super.fill_shade = FillShade;
  d->super.fill_image = FillImage;
  d->super.fill_image_mask = FillImageMask;
  d->super.clip_image_mask = ClipImageMask;
  d->super.pop_clip = PopClipCallback;
  d->super.begin_mask = BeginMask;
  d->super.end_mask = EndMask;
  d->super.begin_group = BeginGroup;
  d->super.end_group = EndGroup;
  d->super.begin_tile = BeginTile;
  d->super.end_tile = EndTile;
  d->super.render_flags = RenderFlags;
  d->super.set_default_colorspaces = SetDefaultColorspaces;
  d->super.begin_layer = BeginLayer;
  d->super.end_layer = EndLayer;
  d->super.hints = inner->hints;
  d->super.flags = inner->flags;
  fz_try(ctx) {
    if (d->records == nullptr) ThrowOutOfMemory(ctx);
    d->emptyPath = fz_new_path(ctx);
    PushClip(ctx, d, box);
  }
  fz_catch(ctx) {
    d->super.close_device = nullptr;
    fz_drop_device(ctx, &d->super);
    fz_rethrow(ctx);
  }
  return &d->super;
}

}  // namespace

fz_device* NewCaptureDrawDevice(fz_context* ctx, fz_pixmap* dest, CaptureSession& session) {
  return NewCaptureDeviceOver(ctx, fz_new_draw_device(ctx, fz_identity, dest),
                              fz_pixmap_bbox(ctx, dest), session);
}

fz_device* NewCaptureOnlyDevice(fz_context* ctx, fz_irect box, CaptureSession& session) {
  // A device without callbacks: every call forwarded to it does nothing, so nothing is decoded
  // or painted.
  return NewCaptureDeviceOver(ctx, fz_new_device_of_size(ctx, sizeof(fz_device)), box, session);
}

bool IsCaptureDrawDevice(fz_device* dev) {
  return dev != nullptr && dev->drop_device == DropDevice && Dev(dev)->magic == kCaptureMagic;
}

std::vector<CapturedPath> TakeCapturedPaths(fz_device* dev) {
  if (!IsCaptureDrawDevice(dev)) return {};
  CaptureRecords& records = *Dev(dev)->records;
  records.lastFill = kNoPath;
  return std::exchange(records.paths, {});
}

std::vector<CapturedPlacement> TakeCapturedPlacements(fz_device* dev) {
  if (!IsCaptureDrawDevice(dev)) return {};
  return std::exchange(Dev(dev)->records->placements, {});
}
