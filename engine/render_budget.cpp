#include "engine/render_budget.h"

#include <cmath>
#include <limits>

namespace {

// What a budget lowers a raster's resolution to at the least: any positive resolution keeps a
// pixel, since a page's box is rounded outwards to whole pixels.
constexpr float kLowestDpi = std::numeric_limits<float>::min();

}  // namespace

float DpiWithinPixelBudget(float widthPoints, float heightPoints, float dpi, double maxPixels) {
  const double width = std::abs(static_cast<double>(widthPoints)) * dpi / 72.0;
  const double height = std::abs(static_cast<double>(heightPoints)) * dpi / 72.0;
  const double pixels = width * height;
  if (std::isnan(pixels)) return kLowestDpi;
  if (pixels <= maxPixels) return dpi;
  const float scaled = static_cast<float>(dpi * std::sqrt(maxPixels / pixels));
  return scaled > kLowestDpi ? scaled : kLowestDpi;
}
