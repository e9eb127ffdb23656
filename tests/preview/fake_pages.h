#pragma once
// Pages of given sizes for the page stack, each rendered in one colour, and a host holding the
// rotations; the stack's arithmetic is checked without a PDF.
#include <map>
#include <vector>

#include "preview/page_source.h"

class FakePages final : public PageSource {
 public:
  struct Page {
    float width;
    float height;
    bool renders = true;
  };
  explicit FakePages(std::vector<Page> pages, int* renderCount = nullptr)
      : pages_(std::move(pages)), renderCount_(renderCount) {}
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  bool PageSize(int page, float& width, float& height) override {
    width = pages_.at(page - 1).width;
    height = pages_.at(page - 1).height;
    return true;
  }
  Rgb32Image RenderPage(int page, float dpi) override {
    if (renderCount_) ++*renderCount_;
    const Page& p = pages_.at(page - 1);
    if (!p.renders) return {};
    return Rgb32Image(static_cast<int>(p.width * dpi / 72), static_cast<int>(p.height * dpi / 72),
                      ColourOf(page));
  }
  // The size RenderPage gives, truncated to whole pixels.
  PixelSize PictureSize(int page, float dpi) override {
    const Page& p = pages_.at(page - 1);
    return {static_cast<int>(p.width * dpi / 72), static_cast<int>(p.height * dpi / 72)};
  }
  static std::uint32_t ColourOf(int page) { return 0xFF000000u | static_cast<std::uint32_t>(page); }

 private:
  std::vector<Page> pages_;
  int* renderCount_;
};

class FakeHost final : public PageViewHost {
 public:
  int PageRotation(int page) const override {
    const auto found = rotations.find(page);
    return found == rotations.end() ? 0 : found->second;
  }
  void RecordPageOffsetX(int page, int offsetX) override { offsets[page] = offsetX; }
  std::map<int, int> rotations;
  std::map<int, int> offsets;
};
