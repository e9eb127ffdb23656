// Edge lines as rectangles: a side is one row or column of the shown part, kept only where the
// part reaches the page's own edge, and cut to the view.
#include "preview/page_edges.h"

#include <algorithm>
#include <cstddef>

namespace {

PixelRect CutTo(const PixelRect& rect, int width, int height) {
  return {std::clamp(rect.left, 0, width), std::clamp(rect.top, 0, height),
          std::clamp(rect.right, 0, width), std::clamp(rect.bottom, 0, height)};
}

}  // namespace

std::vector<PixelRect> PageEdgeLines(const PixelRect& shown, const PageEdges& edges, int viewWidth,
                                     int viewHeight) {
  std::vector<PixelRect> lines;
  if (shown.IsEmpty()) return lines;
  auto add = [&](bool wanted, const PixelRect& line) {
    const PixelRect cut = CutTo(line, viewWidth, viewHeight);
    if (wanted && !cut.IsEmpty()) lines.push_back(cut);
  };
  add(edges.top, {shown.left, shown.top, shown.right, shown.top + 1});
  add(edges.bottom, {shown.left, shown.bottom - 1, shown.right, shown.bottom});
  add(edges.left, {shown.left, shown.top, shown.left + 1, shown.bottom});
  add(edges.right, {shown.right - 1, shown.top, shown.right, shown.bottom});
  return lines;
}

void PaintEdgeLines(Rgb32View view, const std::vector<PixelRect>& lines, std::uint32_t colour) {
  for (const PixelRect& line : lines) {
    const PixelRect cut = CutTo(line, view.width, view.height);
    if (cut.IsEmpty()) continue;
    FillRgb32({view.pixels + static_cast<std::ptrdiff_t>(cut.top) * view.stride + cut.left,
               cut.Width(), cut.Height(), view.stride},
              colour);
  }
}
