// Preview pages: the page is loaded and recorded into its display list once; every paint replays
// that list on the whole picture's pixel grid, culled to the asked rectangle, into a pixmap laid
// over the caller's own memory. Nothing is cleared, copied or turned over afterwards: the caller's
// white pixels are the page's background and the painted ones are the picture.
#include "engine/preview_page.h"

#include <algorithm>
#include <bit>
#include <climits>

#include <mupdf/fitz.h>

#include "engine/doc_processor.h"
#include "engine/page_run.h"
#include "engine/processor_state.h"

// Blue, green, red and alpha bytes read as one word are 0xAARRGGBB only on a little-endian
// machine, which is what the preview's 32-bit pixels assume.
static_assert(std::endian::native == std::endian::little);

namespace {

// The picture's pixel box at dpi: the page's bounds scaled and rounded as the library rounds.
fz_irect PictureBox(const fz_rect& bounds, float dpi) {
  const float s = dpi / 72.0f;
  return fz_round_rect(fz_transform_rect(bounds, fz_scale(s, s)));
}

}  // namespace

std::unique_ptr<PreviewPage> PreviewPage::Record(CDocProcessor& processor, int pageNumber) {
  const ProcessorState& state = processor.State();
  if (state.context == nullptr || state.document == nullptr || pageNumber < 1) return nullptr;
  auto run = std::make_unique<PageRun>();
  run->ctx = state.context;
  run->session.drawMode = DrawReplayMode::kPlainRender;  // glyphs painted, nothing recorded
  if (!LoadAndRecordPage(*run, state.document, pageNumber)) return nullptr;
  return std::unique_ptr<PreviewPage>(new PreviewPage(std::move(run), pageNumber));
}

PreviewPage::PreviewPage(std::unique_ptr<PageRun> run, int pageNumber)
    : run_(std::move(run)), pageNumber_(pageNumber) {}

PreviewPage::~PreviewPage() = default;

bool PreviewPage::PictureSize(float dpi, int& width, int& height) const {
  width = 0;
  height = 0;
  if (!(dpi > 0)) return false;
  // The library keeps a box's edges within +-2^24, so its width and height fit an int.
  const fz_irect box = PictureBox(run_->bounds, dpi);
  if (fz_is_empty_irect(box)) return false;
  width = box.x1 - box.x0;
  height = box.y1 - box.y0;
  return true;
}

bool PreviewPage::Paint(float dpi, const ThumbnailPart& part, Rgb32View target) {
  if (!(dpi > 0) || target.pixels == nullptr || target.width <= 0 || target.height <= 0 ||
      target.stride < target.width || target.stride > INT_MAX / 4)
    return false;
  // The part is counted from the whole picture's top-left corner, on the same pixel grid, and
  // only as much of it as the target holds is painted.
  const fz_irect whole = PictureBox(run_->bounds, dpi);
  fz_irect box = fz_intersect_irect(whole, fz_irect{whole.x0 + part.left, whole.y0 + part.top,
                                                    whole.x0 + part.right, whole.y0 + part.bottom});
  if (fz_is_empty_irect(box)) return false;
  box.x1 = std::min(box.x1, box.x0 + target.width);
  box.y1 = std::min(box.y1, box.y0 + target.height);
  const float s = dpi / 72.0f;
  return PaintRunInto(*run_, fz_scale(s, s), box, fz_device_bgr(run_->ctx),
                      reinterpret_cast<unsigned char*>(target.pixels), target.stride * 4,
                      PagePainter::kCapture);
}
