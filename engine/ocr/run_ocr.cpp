// The document processor's OCR step: the page picture goes to the processor's own recogniser in
// the job's language, its words come back as the page's blocks in the form the output profile
// asks for, and for outputs that set words by size each word's size is fitted to its box in the
// font the output names. Recognition runs under a time limit of its own instead of the page's,
// and ends at the next word when the job is cancelled.
#include <cstdio>
#include <utility>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/ocr/ocr_ahead.h"
#include "engine/ocr/ocr_engine.h"
#include "engine/page_stop.h"
#include "foundation/text.h"

namespace {

using nsPDFData::CTextPage;

// Everything the recogniser may have put into the page; its size and picture stay.
void EmptyPage(CTextPage& page) {
  page.blocks.clear();
  page.floatItems.clear();
}

// The page's stop as the recogniser asks it: raised by the job's cancel (the page's own time limit
// is lifted while it recognises).
class PageStopSignal final : public OcrStopSignal {
 public:
  explicit PageStopSignal(const PageStop& stop) : stop_(stop) {}
  bool Raised() const override { return stop_.Stopped(); }

 private:
  const PageStop& stop_;
};

}  // namespace

void CDocProcessor::SetOcrEngine(std::unique_ptr<OcrEngine> engine) {
  ocrEngine_ = std::move(engine);
}

bool CDocProcessor::RecogniseAhead(JobPageState& job, int pageNumber, PictureSize& size) {
  const std::vector<OcrJobPage>& pages = settings_.ocrJobPages;
  // Pictures with marked areas cut out of them fill the page they belong to: those pages are
  // drawn by the loop, one at a time.
  if (settings_.ocrWorkers < 2 || pages.empty() || !settings_.markedImageAreas.empty() ||
      !settings_.output.ocrResult) {
    job.ocrAhead.reset();
    return false;
  }
  if (job.ocrAhead && job.ocrAhead->Pages() != pages) job.ocrAhead.reset();
  if (!job.ocrAhead) {
    if (PrepareOcr() != OcrLoadResult::kLoaded) return false;
    const PageStop& stop = CurrentPageStop();
    job.ocrAhead = std::make_unique<OcrAhead>(
        std::make_unique<OcrPagePool>(settings_.ocrWorkers, tessdataFolder_, settings_.ocrLanguage,
                                      settings_.ocrPageTimeLimit,
                                      [&stop] { return stop.CancelHeld(); }),
        pages);
  }
  return job.ocrAhead->HandIn(*this, job, pageNumber, size);
}

OcrLoadResult CDocProcessor::PrepareOcr() {
  if (!ocrEngine_) ocrEngine_ = std::make_unique<OcrEngine>();
  return ocrEngine_->Load(tessdataFolder_, settings_.ocrLanguage);
}

bool CDocProcessor::RunOcr(CTextPage& page, float pixelsPerPoint, OcrAhead* ahead, int pageNumber) {
  lastOcrReading_ = {};
  if (!settings_.output.ocrResult) return true;
  const OcrResultForm form = *settings_.output.ocrResult;
  const std::string picture = WideToUtf8(page.picturePath);
  PageStop& stop = CurrentPageStop();
  // A page whose picture took all of the page's time is not recognised at all; from here on the
  // recognition's own limit holds, so that a page recognised is never dropped for its time.
  stop.LiftTimeLimit();
  const PageStopSignal signal(stop);
  if (stop.Stopped()) {
    // A recognition under way for the page is waited for and left, so the pool's place is free.
    if (ahead != nullptr && ahead->Holds(pageNumber)) ahead->Take(pageNumber);
    lastOcrReading_.status = OcrPageStatus::kStopped;
  } else if (ahead != nullptr && ahead->Holds(pageNumber)) {
    OcrRecognition recognition = ahead->Take(pageNumber);
    lastOcrReading_ = PlaceOcrRecognition(recognition, form, page, pixelsPerPoint);
  } else if (PrepareOcr() == OcrLoadResult::kLoaded) {
    lastOcrReading_ = ocrEngine_->Recognize(picture, form, page, pixelsPerPoint,
                                            {&signal, settings_.ocrPageTimeLimit});
  }
  // A picture read turned a quarter of the way round has its words on a page of the turned size.
  if (lastOcrReading_.quarterTurns % 2 != 0) std::swap(page.rect.width, page.rect.height);
  const OcrPageStatus status = lastOcrReading_.status;
  if (OcrGaveUp(status)) {
    EmptyPage(page);
    return false;
  }
  if (status != OcrPageStatus::kRecognised && status != OcrPageStatus::kNoPicture) {
    std::printf("Error during processing.\n");
    std::fflush(stdout);
    EmptyPage(page);
    return false;
  }
  if (!page.blocks.empty() && settings_.output.ocrSetsWordFonts) {
    SetOcrPageFonts(page);
    if (settings_.output.ocrFitsWordSizes) FitOcrPageSizes(page, measureCallback_);
  }
  return true;
}
