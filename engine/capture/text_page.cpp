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

namespace {

// Slack (points, and a share of the coordinates) by which the search for blocks near a line
// reaches past the exact band, far more than rounding moves a bottom edge.
constexpr float kBandSlack = 1.0f;
constexpr float kBandSlackShare = 1e-5f;

// The line continues the block: its top lies in the band around the block's bottom, and it
// overlaps the block across, starting within half the block's width of its left edge.
bool Continues(const TextBox& block, const TextBox& line, float size) {
  const float dy = line.y0 - block.y1;
  const float width = block.x1 - block.x0;
  return dy > kBlockOverlapSizes * size && dy < kBlockGapSizes * size && line.x0 <= block.x1 &&
         line.x1 >= block.x0 && std::fabs(line.x0 - block.x0) < width / 2;
}

constexpr std::size_t kNoBlock = static_cast<std::size_t>(-1);

// The first block, in page order, that the line continues; kNoBlock when none does.
std::size_t ContinuedBlock(const TextPage& page, const TextBox& line, float size) {
  // The band is empty for a size that is not positive (or not a number).
  if (!(size > 0)) return kNoBlock;
  const float reach = std::fmax(std::fabs(kBlockOverlapSizes), std::fabs(kBlockGapSizes)) * size;
  const float slack = kBandSlack + (std::fabs(line.y0) + reach) * kBandSlackShare;
  const float from = line.y0 - reach - slack;
  const float to = line.y0 + reach + slack;
  if (std::isfinite(size) && !std::isfinite(line.y0)) return kNoBlock;
  if (!std::isfinite(from) || !std::isfinite(to)) {
    // A band too wide to bound: every block is looked at, in page order.
    for (std::size_t i = 0; i < page.blocks.size(); ++i) {
      if (Continues(page.blocks[i].box, line, size)) return i;
    }
    return kNoBlock;
  }
  // With a finite top and size only a block with a finite bottom inside the band qualifies; of
  // those, the first in page order wins.
  std::size_t found = kNoBlock;
  const auto end = page.blockBottoms.upper_bound({to, kNoBlock});
  for (auto it = page.blockBottoms.lower_bound({from, 0}); it != end; ++it) {
    const std::size_t index = it->second;
    if (index < found && Continues(page.blocks[index].box, line, size)) found = index;
  }
  return found;
}

}  // namespace

void InsertLineIntoPage(TextPage& page, TextLine&& line) {
  if (line.spans.empty()) return;
  const TextStyle* style = line.spans.front().style;
  const float size = style != nullptr ? style->size : 1.0f;
  std::size_t index = ContinuedBlock(page, line.box, size);
  const bool fresh = index == kNoBlock;
  if (fresh) {
    page.blocks.emplace_back();
    index = page.blocks.size() - 1;
  }
  TextBlock& target = page.blocks[index];
  const float oldBottom = target.box.y1;
  target.box.Include(line.box);
  const float bottom = target.box.y1;
  // A block listed already whose bottom stays where it was keeps its entry.
  if (fresh || !std::isfinite(oldBottom) || !(bottom == oldBottom)) {
    if (std::isfinite(oldBottom)) page.blockBottoms.erase({oldBottom, index});
    if (std::isfinite(bottom)) page.blockBottoms.insert({bottom, index});
  }
  target.lines.push_back(std::move(line));
}
