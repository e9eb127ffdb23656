// The steps of a page conversion that touch the PDF library, wrapped so the page pipeline above
// the engine never sees the library's handles.
#include "engine/page_capture.h"

#include <algorithm>
#include <new>

#include <mupdf/fitz.h>

#include "engine/capture/capture_session.h"
#include "engine/capture/text_page.h"
#include "engine/doc_processor.h"
#include "engine/draw_groups.h"
#include "engine/fonts/font_manager.h"
#include "engine/job_page_state.h"
#include "engine/page_images.h"
#include "engine/page_links.h"
#include "engine/page_run.h"
#include "engine/page_stop_cookie.h"
#include "engine/picture_encoder.h"
#include "engine/processor_state.h"
#include "engine/render.h"
#include "engine/text_stage.h"

PageCapture::PageCapture(CDocProcessor& processor, JobPageState& job, float renderDpi)
    : processor_(processor), job_(job), run_(std::make_unique<PageRun>()) {
  run_->session.renderDpi = renderDpi;
  ProcessorState& state = processor.State();
  run_->ctx = state.context;
  run_->cookie = LibraryCookieOf(state.pageStop);
  run_->picturesLeftOut = &job.picturesLeftOut;
  run_->glyphScanDone = &state.glyphNameScanDone;
  run_->hexGlyphNames = &state.hexGlyphNames;
  run_->fontNotes = &state.fontNotes;
  run_->keptFontObjects = &state.keptFontObjects;
}

// A page given up half-way (a failed pass, no memory) may leave crops queued: they end here,
// before the run they replay goes.
PageCapture::~PageCapture() { FinishCrops(); }

bool PageCapture::FinishCrops() {
  PictureEncoder* encoder = job_.pictureEncoder.get();
  if (encoder == nullptr || cropsEnd_ == 0) return !picturesIncomplete_;
  while (true) {
    try {
      encoder->FinishThrough(cropsEnd_);
      return !picturesIncomplete_;
    } catch (const std::bad_alloc&) {
      // A picture refused the memory to reach its page: the page is incomplete, and the rest of
      // its pictures are finished all the same.
      picturesIncomplete_ = true;
    }
  }
}

int PageCapture::LeaveOutUnpainted(nsPDFData::CTextPage& page) {
  if (unpainted_.empty() && !coverNotDrawn_) return 0;
  const auto unpainted = [this](const ImageItem* item) {
    return std::find(unpainted_.begin(), unpainted_.end(), item) != unpainted_.end();
  };
  const std::size_t before = page.images.size();
  page.images.remove_if(unpainted);
  const int leftOut = static_cast<int>(before - page.images.size());
  if (leftOut > 0 || coverNotDrawn_) job_.pagesWithPicturesNotDrawn.push_back(pageNumber_);
  unpainted_.clear();
  coverNotDrawn_ = false;
  return leftOut;
}

bool PageCapture::LoadAndRecord(int pageNumber, PageTurn turn) {
  pageNumber_ = pageNumber;
  if (!LoadAndRecordPage(*run_, processor_.State().document, pageNumber, turn)) return false;
  if (run_->contentDamaged) job_.pagesReadInPart.push_back(pageNumber);
  return true;
}

int PageCapture::TurnDegrees() const { return ::TurnDegrees(run_->upright); }

RectF PageCapture::PageRect() const {
  return {0, 0, run_->bounds.x1 - run_->bounds.x0, run_->bounds.y1 - run_->bounds.y0};
}

CaptureSession& PageCapture::Session() { return run_->session; }

bool PageCapture::RunTextPass(FakeBold fakeBold) { return ::RunTextPass(*run_, fakeBold); }

bool PageCapture::RunCaptureRender(CaptureBoxes boxes, CaptureRaster raster) {
  return ::RunCaptureRender(*run_, boxes, raster);
}

void PageCapture::BuildDrawGroups(nsPDFData::CTextPage& page) {
  ::BuildDrawGroups(run_->captureDevice, page);
}

void PageCapture::CollectPageImages(nsPDFData::CTextPage& page) {
  ::CollectPageImages(run_->captureDevice, page);
}

void PageCapture::RunWordStages(nsPDFData::CTextPage& page, PagePurpose purpose) {
  const bool conversion = purpose == PagePurpose::kConversion;
  CFontManager* fonts = processor_.FontManager();
  if (fonts != nullptr) fonts->Reset();
  CaptureSession& session = run_->session;
  ::RunWordStages(processor_, page, run_->textPage, run_->fonts, session, purpose);
  if (conversion && run_->textPage != nullptr)
    job_.unreadableChars += run_->textPage->unreadableChars;
  if (fonts != nullptr) fonts->Reset();
  session.hiddenGlyphRecords.clear();
  session.fakeBoldItems.clear();
  session.outlinedRuns.clear();
}

void PageCapture::ExtractLinks(nsPDFData::CTextPage& page, int pageNumber) {
  PageLinkLists& lists = job_.pageLinkLists;
  ExtractPageLinks(lists, job_.linkAnchorCounter, run_->ctx, run_->page, page, run_->turn);
  if (pageNumber < 1 || static_cast<std::size_t>(pageNumber) > lists.size()) return;
  if (pageNumber >= 2) {
    for (const std::unique_ptr<LinkItem>& link : lists[pageNumber - 2]) {
      if (link->targetPage == pageNumber) page.incomingLinks.push_back(link.get());
    }
  }
  for (const std::unique_ptr<LinkItem>& link : lists[pageNumber - 1])
    page.incomingLinks.push_back(link.get());
  // A destination is given on the page as shown; a page recorded upside down takes it turned too
  // (the top of a destination area becomes its bottom). Turned a quarter, the height given
  // becomes a place across the page: such a destination is the page's top.
  if (run_->upright == UprightTurn::kHalf) {
    for (LinkItem* link : page.incomingLinks)
      link->destY = fz_transform_point(fz_make_point(0, link->destY), run_->turn).y;
  } else if (run_->upright != UprightTurn::kNone) {
    for (LinkItem* link : page.incomingLinks) link->destY = 0;
  }
}

void PageCapture::CropFromNewRender(nsPDFData::CTextPage& page, const RenderCrops& crops) {
  PageRun& run = *run_;
  CropSource source;
  source.ctx = run.ctx;
  source.dpi = run.session.renderDpi;
  source.pageBox = run.pixelBox;
  source.render = [&run](fz_irect box, unsigned char* samples, std::size_t capacity) {
    return RenderAgainPart(run, box, samples, capacity);
  };
  // Each later render replays in a session of its own, so renders on several threads share
  // nothing the replay changes.
  source.cropRender = [&run](fz_irect box, unsigned char* samples, std::size_t capacity,
                             RasterColours colours) {
    return [&run, box, samples, capacity, colours,
            session = ReplaySessionOf(run.session)](fz_context* ctx) mutable {
      return RenderPartIn(run, ctx, session, box, samples, capacity, colours);
    };
  };
  if (crops.tables && run.list != nullptr)
    source.colourlessCrops = ColoursOfList(run.ctx, *run.list);
  source.unpainted = &unpainted_;
  source.renderWhole = [&run](float dpi) {
    const float s = dpi / 72.0f;
    return RenderRunPixmap(run, fz_scale(s, s), nullptr, PagePainter::kCapture);
  };
  source.list = run.list;
  source.pageBounds = run.bounds;
  // The workers paint in contexts cloned from the document's, made with the encoder; the
  // session that owns the encoder ends before the document's context goes.
  if (job_.pictureEncoder == nullptr)
    job_.pictureEncoder =
        std::make_unique<PictureEncoder>(PictureEncoder::DefaultWorkers(), run.ctx);
  source.encoder = job_.pictureEncoder.get();
  source.pictureCounter = &job_.pictureCounter;
  if (crops.pageImages) CropPageImages(page, source, processor_);
  if (crops.markedImages) CropMarkedImages(page, source, processor_);
  if (crops.tables) CropTablesAsImages(page, source, processor_);
  if (crops.cover && !WriteCoverImage(page, source, processor_)) coverNotDrawn_ = true;
  cropsEnd_ = source.encoder->HandedIn();
}

WString RenderPagePicture(CDocProcessor& processor, JobPageState& job, int pageNumber, int dpi,
                          PagePictureUse use, PictureSize& size, nsPDFData::CTextPage* page) {
  ProcessorState& state = processor.State();
  if (job.imageRecord == nullptr) job.imageRecord = std::make_unique<PageImageRecord>();
  WString drawn =
      RenderPageToImage(*job.imageRecord, pageNumber, dpi, use, state.context, state.document, size,
                        page, &state.pageStop, processor.WriteFailures());
  if (size.contentDamaged) job.pagesReadInPart.push_back(pageNumber);
  return drawn;
}
