// Replay of the numbered display list into any device, with culling against the target box.
#include <algorithm>
#include <cmath>

#include "engine/capture/capture_draw_device.h"
#include "engine/capture/capture_session.h"
#include "engine/capture/display_list.h"
#include "engine/capture/paint_limits.h"
#include "engine/capture/smoothed_images.h"
#include "engine/capture/stroke_pieces.h"
#include "engine/page_stop_cookie.h"

namespace {

bool IsPathItem(DisplayItemKind kind) {
  return kind == DisplayItemKind::FillPath || kind == DisplayItemKind::StrokePath;
}

// Calls that take no part in ordinals and culling: they only carry settings.
bool IsSettingItem(DisplayItemKind kind) {
  return kind == DisplayItemKind::RenderFlags || kind == DisplayItemKind::SetDefaultColorspaces ||
         kind == DisplayItemKind::BeginLayer || kind == DisplayItemKind::EndLayer;
}

// An item's bounds on the device, in whole units rounded out.
fz_irect DeviceBox(const DisplayItem& item, fz_matrix transform) {
  return fz_round_rect(fz_transform_rect(item.bounds, transform));
}

// Whole device units stay exact up to this magnitude; the library's rounding clamps a box beyond
// it onto this edge, where it collapses to nothing (text on a page of a large user unit, read in
// points, lies tens of millions of units down).
constexpr float kLargestRoundedCoordinate = 1 << 24;

bool BeyondRounding(const fz_rect& box) {
  for (const float edge : {box.x0, box.y0, box.x1, box.y1}) {
    if (std::fabs(edge) >= kLargestRoundedCoordinate) return true;
  }
  return false;
}

// Whether the item at `deviceBox` shows within `scissor`. A box the rounding collapsed is judged
// by its exact bounds instead.
bool IsVisible(const DisplayItem& item, fz_irect deviceBox, fz_matrix transform, fz_irect scissor) {
  if (!fz_is_empty_irect(fz_intersect_irect(deviceBox, scissor))) return true;
  const fz_rect box = fz_transform_rect(item.bounds, transform);
  if (!BeyondRounding(box)) return false;
  return !fz_is_empty_rect(fz_intersect_rect(box, fz_rect_from_irect(scissor)));
}

// A text fill's or stroke's bounds are the union of its glyphs' boxes (widened by the library by
// a unit); carried to the device by the replay's transform they still hold every glyph, and a
// unit more on each side takes up the rounding of the two ways of getting there. Beyond this many
// units a box is not vouched for (the widening would not stay exact in floating point).
constexpr int kTextBoxMargin = 1;
constexpr int kLargestVouchedCoordinate = 1 << 20;

// The box vouched for the text item at `deviceBox`, or none (a clip's bounds are cut by its
// scissor, a tile's content is laid out again, a box too large or empty says nothing).
ReplayTextBox VouchedTextBox(const DisplayItem& item, fz_irect deviceBox, fz_matrix transform,
                             int tiled) {
  ReplayTextBox vouched;
  const bool fillOrStroke =
      item.kind == DisplayItemKind::FillText || item.kind == DisplayItemKind::StrokeText;
  if (!fillOrStroke || tiled > 0 || fz_is_empty_irect(deviceBox)) return vouched;
  for (const int edge : {deviceBox.x0, deviceBox.y0, deviceBox.x1, deviceBox.y1}) {
    if (edge < -kLargestVouchedCoordinate || edge > kLargestVouchedCoordinate) return vouched;
  }
  vouched.text = item.text;
  const fz_matrix ctm = fz_concat(item.ctm, transform);  // as Play passes it on
  const float matrix[6] = {ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f};
  std::copy(matrix, matrix + 6, vouched.ctm);
  vouched.x0 = deviceBox.x0 - kTextBoxMargin;
  vouched.y0 = deviceBox.y0 - kTextBoxMargin;
  vouched.x1 = deviceBox.x1 + kTextBoxMargin;
  vouched.y1 = deviceBox.y1 + kTextBoxMargin;
  return vouched;
}

fz_rect TransformScissor(fz_rect scissor, fz_matrix transform) {
  return fz_is_infinite_rect(scissor) ? scissor : fz_transform_rect(scissor, transform);
}

void Play(fz_context* ctx, const DisplayItem& item, fz_device* dev, fz_matrix transform) {
  const fz_matrix ctm = fz_concat(item.ctm, transform);
  switch (item.kind) {
    case DisplayItemKind::FillPath:
      fz_fill_path(ctx, dev, item.path, item.evenOdd, ctm, item.colorspace, item.color, item.alpha,
                   item.colorParams);
      break;
    case DisplayItemKind::StrokePath:
      fz_stroke_path(ctx, dev, item.path, item.stroke, ctm, item.colorspace, item.color, item.alpha,
                     item.colorParams);
      break;
    case DisplayItemKind::ClipPath:
      fz_clip_path(ctx, dev, item.path, item.evenOdd, ctm, TransformScissor(item.rect, transform));
      break;
    case DisplayItemKind::ClipStrokePath:
      fz_clip_stroke_path(ctx, dev, item.path, item.stroke, ctm,
                          TransformScissor(item.rect, transform));
      break;
    case DisplayItemKind::FillText:
      fz_fill_text(ctx, dev, item.text, ctm, item.colorspace, item.color, item.alpha,
                   item.colorParams);
      break;
    case DisplayItemKind::StrokeText:
      fz_stroke_text(ctx, dev, item.text, item.stroke, ctm, item.colorspace, item.color, item.alpha,
                     item.colorParams);
      break;
    case DisplayItemKind::ClipText:
      fz_clip_text(ctx, dev, item.text, ctm, TransformScissor(item.rect, transform));
      break;
    case DisplayItemKind::ClipStrokeText:
      fz_clip_stroke_text(ctx, dev, item.text, item.stroke, ctm,
                          TransformScissor(item.rect, transform));
      break;
    case DisplayItemKind::IgnoreText: fz_ignore_text(ctx, dev, item.text, ctm); break;
    case DisplayItemKind::FillShade:
      fz_fill_shade(ctx, dev, item.shade, ctm, item.alpha, item.colorParams);
      break;
    case DisplayItemKind::FillImage:
      fz_fill_image(ctx, dev, item.image, ctm, item.alpha, item.colorParams);
      break;
    case DisplayItemKind::FillImageMask:
      fz_fill_image_mask(ctx, dev, item.image, ctm, item.colorspace, item.color, item.alpha,
                         item.colorParams);
      break;
    case DisplayItemKind::ClipImageMask:
      fz_clip_image_mask(ctx, dev, item.image, ctm, TransformScissor(item.rect, transform));
      break;
    case DisplayItemKind::PopClip: fz_pop_clip(ctx, dev); break;
    case DisplayItemKind::BeginMask:
      fz_begin_mask(ctx, dev, fz_transform_rect(item.rect, transform), item.luminosity,
                    item.colorspace, item.color, item.colorParams);
      break;
    case DisplayItemKind::EndMask: fz_end_mask(ctx, dev); break;
    case DisplayItemKind::BeginGroup:
      fz_begin_group(ctx, dev, fz_transform_rect(item.rect, transform), item.colorspace,
                     item.isolated, item.knockout, item.blendmode, item.alpha);
      break;
    case DisplayItemKind::EndGroup: fz_end_group(ctx, dev); break;
    case DisplayItemKind::BeginTile:
      // Id 0: the target renders the tile's content rather than a cached copy.
      fz_begin_tile_id(ctx, dev, item.rect, item.view, item.xstep, item.ystep, ctm, 0);
      break;
    case DisplayItemKind::EndTile: fz_end_tile(ctx, dev); break;
    case DisplayItemKind::RenderFlags:
      fz_render_flags(ctx, dev, item.flagsSet, item.flagsClear);
      break;
    case DisplayItemKind::SetDefaultColorspaces:
      fz_set_default_colorspaces(ctx, dev, item.defaults);
      break;
    case DisplayItemKind::BeginLayer: fz_begin_layer(ctx, dev, item.layerName); break;
    case DisplayItemKind::EndLayer: fz_end_layer(ctx, dev); break;
  }
}

// Whether the replay's device paints pixels (plainly or smoothing enlarged pictures).
bool PaintsPixels(ReplayTarget target) { return target != ReplayTarget::kRecords; }

// Paints a picture the library would enlarge in blocks through its interpolated stand-in; false
// for any other item, which is played as it is.
bool PlaySmoothed(fz_context* ctx, const DisplayItem& item, fz_device* dev, fz_matrix transform) {
  if (item.kind != DisplayItemKind::FillImage && item.kind != DisplayItemKind::FillImageMask)
    return false;
  const fz_matrix ctm = fz_concat(item.ctm, transform);
  if (!PaintedInBlocks(item.image, ctm)) return false;
  fz_image* standIn = SmoothedStandIn(ctx, item.image, ctm);
  fz_try(ctx) {
    if (item.kind == DisplayItemKind::FillImage)
      fz_fill_image(ctx, dev, standIn, ctm, item.alpha, item.colorParams);
    else
      fz_fill_image_mask(ctx, dev, standIn, ctm, item.colorspace, item.color, item.alpha,
                         item.colorParams);
  }
  fz_always(ctx) { fz_drop_image(ctx, standIn); }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return true;
}

// Plays the item as Play does, but a very long line painted straight into the library's draw
// device is stroked in pieces (engine/capture/stroke_pieces.h); the capture draw device cuts its
// own, as it records the whole line. A smoothing replay paints pictures enlarged in blocks
// through their stand-ins.
void PlayItem(fz_context* ctx, const DisplayItem& item, fz_device* dev, fz_matrix transform,
              ReplayTarget target) {
  if (target == ReplayTarget::kSmoothRaster && PlaySmoothed(ctx, item, dev, transform)) return;
  if (PaintsPixels(target) && item.kind == DisplayItemKind::StrokePath &&
      !IsCaptureDrawDevice(dev) && StrokesInPieces(ctx, item.path, item.stroke, item.alpha)) {
    StrokePathInPieces(ctx, dev, item.path, item.stroke, fz_concat(item.ctm, transform),
                       item.colorspace, item.color, item.alpha, item.colorParams);
    return;
  }
  Play(ctx, item, dev, transform);
}

// A fill this light in every channel (0..1) under a darker stroke of the same glyphs makes
// hollow letters: the fill is their inside, the stroke their shape.
constexpr float kLightFill = 0.9f;

// The item's colour as RGB, 0..1; false for an item painted without a colour.
bool RgbOf(fz_context* ctx, const DisplayItem& item, float rgb[3]) {
  if (item.colorspace == nullptr) return false;
  fz_convert_color(ctx, item.colorspace, item.color, fz_device_rgb(ctx), rgb, nullptr,
                   item.colorParams);
  return true;
}

// Whether a fill and its stroked copy make outlined characters: the fill light, the stroke not.
// The outline's colour (0..1) goes to `rgb`.
bool IsOutline(fz_context* ctx, const DisplayItem& fill, const DisplayItem& stroke, float rgb[3]) {
  float inside[3];
  if (!RgbOf(ctx, fill, inside) || !RgbOf(ctx, stroke, rgb)) return false;
  return *std::min_element(inside, inside + 3) >= kLightFill &&
         *std::min_element(rgb, rgb + 3) < kLightFill;
}

// How an item met while culling (inside a left-out clip, or invisible itself) moves the count of
// open left-out levels. Returns true when the item is played after all.
bool CullItem(DisplayItemKind kind, int& clipped) {
  switch (kind) {
    case DisplayItemKind::ClipPath:
    case DisplayItemKind::ClipStrokePath:
    case DisplayItemKind::ClipText:  // no accumulating text clips in this library version
    case DisplayItemKind::ClipStrokeText:
    case DisplayItemKind::ClipImageMask:
    case DisplayItemKind::BeginMask:
    case DisplayItemKind::BeginGroup: ++clipped; return false;
    case DisplayItemKind::PopClip:
    case DisplayItemKind::EndGroup:
      if (clipped == 0) return true;
      --clipped;
      return false;
    case DisplayItemKind::EndMask: return clipped == 0;
    default: return false;
  }
}

}  // namespace

void ReplayDisplayItems(fz_context* ctx, const DisplayItemList& list, fz_device* device,
                        CaptureSession& session, fz_matrix transform, fz_irect scissor,
                        const fz_cookie* cookie, ReplayTarget target) {
  session.replayOrdinal = 0;
  session.nextIsFakeBoldStroke = false;
  session.currentTextBox = ReplayTextBox();
  int clipped = 0;
  int tiled = 0;
  const std::size_t count = list.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    ThrowIfCookieAborted(ctx, cookie);
    const DisplayItem& item = list.items[i];
    if (IsSettingItem(item.kind)) {
      Play(ctx, item, device, transform);
      continue;
    }
    const bool unculled = tiled > 0 || item.kind == DisplayItemKind::BeginTile ||
                          item.kind == DisplayItemKind::EndTile;
    const fz_irect deviceBox = unculled ? fz_empty_irect : DeviceBox(item, transform);
    const bool visible = unculled || IsVisible(item, deviceBox, transform, scissor);
    if ((clipped > 0 || !visible) && !CullItem(item.kind, clipped)) continue;

    ++session.replayOrdinal;
    session.suppressesText = false;
    if (session.marksFakeBold && session.nextIsFakeBoldStroke) {
      session.suppressesText = true;
      session.nextIsFakeBoldStroke = false;
    }
    bool pass = true;
    if (IsPathItem(item.kind)) {
      session.currentDisplayItem = item.number;
      if (session.leavesOutSkippedDrawings && session.IsSkippedItem(item.number)) pass = false;
    } else if (item.kind == DisplayItemKind::FillShade || item.kind == DisplayItemKind::FillImage) {
      session.currentDisplayItem = item.number;
      if (PaintsPixels(target) && item.kind == DisplayItemKind::FillShade &&
          ShadeTooCostlyToPaint(ctx, item, transform, scissor))
        fz_throw(ctx, FZ_ERROR_GENERIC, "a shading too costly to paint");
    } else if (item.kind == DisplayItemKind::IgnoreText) {
      session.suppressesText = true;
    } else if (item.kind == DisplayItemKind::BeginTile) {
      if (PaintsPixels(target) && TileTooFineToPaint(item, transform, scissor))
        fz_throw(ctx, FZ_ERROR_GENERIC, "a tiling pattern too fine to paint");
      ++tiled;
    } else if (item.kind == DisplayItemKind::EndTile) {
      --tiled;
      session.currentDisplayItem = item.number;
    }
    session.currentTextBox = VouchedTextBox(item, deviceBox, transform, tiled);
    if (pass) PlayItem(ctx, item, device, transform, target);
    session.currentTextBox = ReplayTextBox();

    if (item.kind == DisplayItemKind::FillText && session.marksFakeBold && i + 1 < count) {
      const DisplayItem& next = list.items[i + 1];
      if (next.kind == DisplayItemKind::StrokeText && IsFakeBoldPair(ctx, item.text, next.text)) {
        // Callers run the replay under the library's error handling: no C++ exception may leave.
        bool failed = false;
        CaptureSession::OutlinedRun outlined{session.replayOrdinal};
        const bool isOutline = IsOutline(ctx, item, next, outlined.rgb);
        try {
          session.fakeBoldItems.push_back(session.replayOrdinal);
          if (isOutline) session.outlinedRuns.push_back(outlined);
        } catch (...) {
          failed = true;
        }
        if (failed) fz_throw(ctx, FZ_ERROR_MEMORY, "cannot note a fake-bold run");
        session.nextIsFakeBoldStroke = true;
      }
    }
  }
}
