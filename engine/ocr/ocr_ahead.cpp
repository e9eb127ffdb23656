// Drawing the pictures of the pages ahead and handing them to the pool, in the job's page order.
#include "engine/ocr/ocr_ahead.h"

#include <algorithm>
#include <cmath>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/page_capture.h"
#include "foundation/paths.h"
#include "foundation/text.h"

OcrAhead::OcrAhead(std::unique_ptr<OcrPagePool> pool, std::vector<OcrJobPage> pages)
    : pool_(std::move(pool)), pages_(std::move(pages)) {}

bool OcrAhead::HandIn(CDocProcessor& processor, JobPageState& job, int pageNumber,
                      PictureSize& size) {
  // A page behind the ones drawn already is not drawn again: the loop draws it itself.
  const auto at =
      std::find_if(pages_.begin() + static_cast<std::ptrdiff_t>(next_), pages_.end(),
                   [pageNumber](const OcrJobPage& p) { return p.pageNumber == pageNumber; });
  if (at != pages_.end() && !pool_->Holds(pageNumber))
    next_ = static_cast<std::size_t>(at - pages_.begin());
  while (next_ < pages_.size() && pool_->InHand() < static_cast<std::size_t>(pool_->Workers())) {
    const OcrJobPage& page = pages_[next_++];
    if (job.imageRecord == nullptr) job.imageRecord = std::make_unique<PageImageRecord>();
    job.imageRecord->rotation = page.rotationCorrection;
    PictureSize drawn;
    const WString picture = RenderPagePicture(processor, job, page.pageNumber, kOcrPictureDpi,
                                              PagePictureUse::kRecognised, drawn, nullptr);
    std::string path;
    if (picture.empty() || !NativePath(picture, path)) continue;  // the loop draws it again
    const float dpi = drawn.dpi > 0 ? drawn.dpi : static_cast<float>(kOcrPictureDpi);
    sizes_[page.pageNumber] = drawn;
    pool_->Submit({page.pageNumber, path, static_cast<int>(std::lround(dpi))});
  }
  if (!pool_->Holds(pageNumber)) return false;
  size = sizes_[pageNumber];
  sizes_.erase(pageNumber);
  return true;
}
