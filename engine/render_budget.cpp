#include "engine/render_budget.h"

#include <algorithm>
#include <cmath>

namespace {

// The lowest resolution a budget lowers a raster to: a sliver of a page still rasters to a
// pixel, and the picture of an absurdly large one stays a small, blank-looking picture.
constexpr float kMinBudgetDpi = 0.01f;

}  // namespace

float DpiWithinPixelBudget(float widthPoints, float heightPoints, float dpi, double maxPixels) {
  const double width = std::abs(static_cast<double>(widthPoints)) * dpi / 72.0;
  const double height = std::abs(static_cast<double>(heightPoints)) * dpi / 72.0;
  const double pixels = width * height;
  if (std::isnan(pixels)) return kMinBudgetDpi;
  if (pixels <= maxPixels) return dpi;
  const double scaled = dpi * std::sqrt(maxPixels / pixels);
  return std::max(kMinBudgetDpi, static_cast<float>(scaled));
}
