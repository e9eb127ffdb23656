// The text page the text device fills: styles shared by spans, spans gathered into lines, and
// lines placed into the block they continue (just below it, starting near its left edge) or a
// new block.
#include "engine/capture/text_page.h"

#include <cmath>

namespace {

// Colours closer than this per channel are one style's colour.
constexpr double kSameColour = 0.001;
// A colour below this marks a style looked up by font and size alone.
constexpr double kAnyColour = -1;
// A line joins a block when its top lies from this many font sizes above the block's bottom ...
constexpr float kBlockOverlapSizes = -1.5f;
// ... to this many below it.
constexpr float kBlockGapSizes = 0.5f;

}  // namespace

void TextBox::Include(const TextBox& other) {
  if (other.IsEmpty()) return;
  if (IsEmpty()) {
    *this = other;
    return;
  }
  x0 = std::fmin(x0, other.x0);
  y0 = std::fmin(y0, other.y0);
  x1 = std::fmax(x1, other.x1);
  y1 = std::fmax(y1, other.y1);
}

TextPage* NewTextPage(const fz_rect& mediaBox) {
  auto* page = new TextPage;
  page->mediaBox = {mediaBox.x0, mediaBox.y0, mediaBox.x1, mediaBox.y1};
  return page;
}

void FreeTextPage(fz_context* ctx, TextPage* page) {
  if (page == nullptr) return;
  for (auto& style : page->styles) fz_drop_font(ctx, style->font);
  delete page;
}

TextStyle* LookupTextStyle(fz_context* ctx, TextPage& page, fz_font* font, float size, int wmode,
                           double red, double green, double blue) {
  for (auto it = page.styles.rbegin(); it != page.styles.rend(); ++it) {
    TextStyle& s = **it;
    if (s.font != font || s.size != size || s.wmode != wmode || s.script != 0) continue;
    if (red < kAnyColour ||
        (std::fabs(s.red - red) < kSameColour && std::fabs(s.green - green) < kSameColour &&
         std::fabs(s.blue - blue) < kSameColour)) {
      return &s;
    }
  }
  auto style = std::make_unique<TextStyle>();
  style->id = page.nextStyleId++;
  style->size = size;
  style->wmode = wmode;
  style->red = red;
  style->green = green;
  style->blue = blue;
  page.styles.push_back(std::move(style));
  // The reference is taken only once the style is safely stored, so a failed push leaks nothing.
  page.styles.back()->font = fz_keep_font(ctx, font);
  return page.styles.back().get();
}

void AppendSpanToLine(TextPage& page, TextLine& line, TextSpan&& span) {
  if (span.chars.empty()) return;
  bool blanksOnly = true;
  for (const TextChar& ch : span.chars) {
    if (ch.c != 32) {
      blanksOnly = false;
      break;
    }
  }
  if (blanksOnly) {
    span.number = -1;
    span.ordinal = -1;
  } else {
    span.number = page.spanCounter++;
  }
  line.box.Include(span.box);
  line.spans.push_back(std::move(span));
}

void InsertLineIntoPage(TextPage& page, TextLine&& line) {
  if (line.spans.empty()) return;
  const TextStyle* style = line.spans.front().style;
  const float size = style != nullptr ? style->size : 1.0f;
  TextBlock* target = nullptr;
  for (TextBlock& block : page.blocks) {
    const float dy = line.box.y0 - block.box.y1;
    const float width = block.box.x1 - block.box.x0;
    if (dy > kBlockOverlapSizes * size && dy < kBlockGapSizes * size &&
        line.box.x0 <= block.box.x1 && line.box.x1 >= block.box.x0 &&
        std::fabs(line.box.x0 - block.box.x0) < width / 2) {
      target = &block;
      break;
    }
  }
  if (target == nullptr) {
    page.blocks.emplace_back();
    target = &page.blocks.back();
  }
  target->box.Include(line.box);
  target->lines.push_back(std::move(line));
}
