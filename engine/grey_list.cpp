// The grey test of a display list. A grey level painted into an RGB raster is copied to all three
// samples and blended in each as it would be in a grey raster's one, so a list that paints only
// grey levels paints the same levels into either. Anything that converts colours between rasters
// or reads them together (pictures, shadings, soft masks, groups with a colour space or a
// non-normal blend, tiles, coloured glyph procedures) or that takes colours the library turns
// into grey by a weighted sum (RGB other than black, CMYK, others) makes the list RGB.
#include "engine/grey_list.h"

#include "engine/capture/display_list.h"

namespace {

// A colour the library paints as the same level in a grey raster and in each sample of an RGB
// one: any level of device grey, or RGB black (its weighted sum is exactly 0).
bool PaintsGreyLevel(fz_context* ctx, fz_colorspace* colorspace, const float* color) {
  if (colorspace == fz_device_gray(ctx)) return true;
  if (colorspace == fz_device_rgb(ctx))
    return color[0] == 0.0f && color[1] == 0.0f && color[2] == 0.0f;
  return false;
}

// Text in fonts whose glyphs are procedures may paint the glyphs' own colours.
bool HasGlyphProcedures(const fz_text* text) {
  for (const fz_text_span* span = text->head; span != nullptr; span = span->next)
    if (span->font != nullptr && span->font->t3procs != nullptr) return true;
  return false;
}

bool ItemPaintsGrey(fz_context* ctx, const DisplayItem& item) {
  switch (item.kind) {
    case DisplayItemKind::FillPath:
    case DisplayItemKind::StrokePath: return PaintsGreyLevel(ctx, item.colorspace, item.color);
    case DisplayItemKind::FillText:
    case DisplayItemKind::StrokeText:
      return PaintsGreyLevel(ctx, item.colorspace, item.color) &&
             (item.text == nullptr || !HasGlyphProcedures(item.text));
    case DisplayItemKind::ClipText:
    case DisplayItemKind::ClipStrokeText:
      return item.text == nullptr || !HasGlyphProcedures(item.text);
    case DisplayItemKind::ClipPath:
    case DisplayItemKind::ClipStrokePath:
    case DisplayItemKind::IgnoreText:
    case DisplayItemKind::PopClip:
    case DisplayItemKind::RenderFlags:
    case DisplayItemKind::BeginLayer:
    case DisplayItemKind::EndLayer:
    case DisplayItemKind::EndGroup: return true;
    case DisplayItemKind::BeginGroup:
      return item.colorspace == nullptr && item.blendmode == FZ_BLEND_NORMAL;
    case DisplayItemKind::SetDefaultColorspaces:
      // Device grey and RGB must stay themselves, not stand for calibrated spaces.
      return item.defaults == nullptr ||
             (fz_default_gray(ctx, item.defaults) == fz_device_gray(ctx) &&
              fz_default_rgb(ctx, item.defaults) == fz_device_rgb(ctx));
    default: return false;
  }
}

}  // namespace

RasterColours ColoursOfList(fz_context* ctx, const DisplayItemList& list) {
  for (const DisplayItem& item : list.items)
    if (!ItemPaintsGrey(ctx, item)) return RasterColours::kRgb;
  return RasterColours::kGrey;
}
