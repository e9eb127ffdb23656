#pragma once
// Pages for the page stack whose every pixel tells its page and place, so that a misplaced or
// misturned pixel of a view shows; the parts the stack asks for are recorded.
#include <cstdint>
#include <vector>

#include "foundation/bitmap_ops.h"
#include "preview/page_source.h"

// Pages whose every pixel tells its place; the parts asked for are recorded.
class PatternPages final : public PageSource {
 public:
  PatternPages(float width, float height, std::vector<PixelRect>* asked)
      : width_(width), height_(height), asked_(asked) {}
  int PageCount() const override { return 2; }
  bool PageSize(int, float& width, float& height) override {
    width = width_;
    height = height_;
    return true;
  }
  PixelSize PictureSize(int, float dpi) override {
    return {static_cast<int>(width_ * dpi / 72), static_cast<int>(height_ * dpi / 72)};
  }
  Rgb32Image RenderPage(int page, float dpi) override {
    const PixelSize size = PictureSize(page, dpi);
    return Pattern(page, {0, 0, size.width, size.height});
  }
  Rgb32Image RenderPart(int page, float dpi, const PixelRect& part) override {
    if (asked_) asked_->push_back(part);
    return Pattern(page, ClipToPicture(part, PictureSize(page, dpi)));
  }
  static Rgb32Image Pattern(int page, const PixelRect& rect) {
    Rgb32Image picture(rect.Width(), rect.Height(), 0);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x)
        picture.pixels[y * picture.width + x] = Colour(page, rect.left + x, rect.top + y);
    }
    return picture;
  }
  static std::uint32_t Colour(int page, int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>(page) << 22 |
           static_cast<std::uint32_t>(x & 0x7FF) << 11 | static_cast<std::uint32_t>(y & 0x7FF);
  }

 private:
  float width_;
  float height_;
  std::vector<PixelRect>* asked_;
};
