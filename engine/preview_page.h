#pragma once
// A page of the preview loaded and recorded once, then painted as often as the view needs it: at
// any zoom, whole or a rectangle at a time, straight into pixels the caller owns. Loading and
// recording a page costs about as much as painting it at an ordinary zoom, so a page shown in
// tiles, or shown again after a zoom step, is recorded only once.
#include <memory>

#include "engine/thumbnail.h"
#include "foundation/bitmap_ops.h"

class CDocProcessor;
struct PageRun;

class PreviewPage {
 public:
  // Loads and records page pageNumber (1-based) of the processor's open document; null when the
  // document is not open or the page cannot be loaded or run. The processor must stay open for
  // as long as the page is kept.
  static std::unique_ptr<PreviewPage> Record(CDocProcessor& processor, int pageNumber);
  ~PreviewPage();
  PreviewPage(const PreviewPage&) = delete;
  PreviewPage& operator=(const PreviewPage&) = delete;

  int PageNumber() const { return pageNumber_; }
  // The pixel size of the page's picture at dpi, as RenderThumbnail gives it; false when it is
  // empty.
  bool PictureSize(float dpi, int& width, int& height) const;
  // Paints `part` of that picture (cut to the picture and to the target's size) onto the
  // target's top-left corner, over the target's pixels as they are: give it white. The pixels
  // are those RenderThumbnail gives there, in the same byte order (blue, green, red, alpha, as a
  // 0xAARRGGBB word), rows top to bottom. False when nothing was painted.
  bool Paint(float dpi, const ThumbnailPart& part, Rgb32View target);

 private:
  PreviewPage(std::unique_ptr<PageRun> run, int pageNumber);

  std::unique_ptr<PageRun> run_;
  int pageNumber_ = 0;
};
