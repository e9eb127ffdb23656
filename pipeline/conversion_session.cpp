// A job's run of pages. The page loop is ProcessPage; each call takes one page through these
// steps, in order:
//   1. set the last page aside (its pictures may still be painting) and put away the one before;
//   2. arm the page's stop window: a cancel or the page's time limit ends the page;
//   3. make the new page and convert it one of three ways (page_pipeline.cpp): recognised text
//      for OCR jobs, a page picture for picture outputs, else the text page's capture, words,
//      tables, flow and picture crops;
//   4. drop the page when it failed or was stopped before its text was whole; a page whose
//      time ran out while its pictures were painted keeps its text without them;
//   5. wait, still within this page's stop window, for the pictures of the page set aside.
// ConvertPage runs ProcessPage for a converter and puts an empty page in place of one that could
// not be converted; TakeFinishedPage then hands over the page set aside, once its pictures are
// complete, and FinishLastPage the last one.
#include "pipeline/conversion_session.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/jpeg_encode.h"
#include "engine/page_capture.h"
#include "engine/page_images.h"
#include "engine/page_stop.h"
#include "engine/render_budget.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"
#include "layout/tables/sheet_grid.h"
#include "pipeline/page_passes.h"

namespace {

// Arms the processor's page stop for one page and disarms it when the page is done.
class PageStopWindow {
 public:
  PageStopWindow(PageStop& stop, std::chrono::milliseconds limit) : stop_(stop) {
    stop_.BeginPage(limit);
  }
  ~PageStopWindow() { stop_.EndPage(); }
  PageStopWindow(const PageStopWindow&) = delete;
  PageStopWindow& operator=(const PageStopWindow&) = delete;

 private:
  PageStop& stop_;
};

void DeleteFile(const WString& path) {
  std::string native;
  if (NativePath(path, native)) ::unlink(native.c_str());
}

// A white picture of the page's size at the job's resolution; empty when it cannot be written.
WString WriteBlankPagePicture(const WString& tempFolder, int page, float width, float height,
                              int dpi, WriteFailureLog* failures) {
  if (tempFolder.empty()) return {};
  // A huge page's blank picture is made at a lower resolution, as a rendered one would be.
  const double scale =
      DpiWithinPixelBudget(width, height, dpi >= 1 ? dpi : 96, kMaxPicturePixels) / 72.0;
  const int w = static_cast<int>(std::max(1.0, std::round(width * scale)));
  const int h = static_cast<int>(std::max(1.0, std::round(height * scale)));
  std::vector<std::uint8_t> white(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3,
                                  255);
  std::vector<std::uint8_t> jpeg;
  std::string message;
  if (!EncodeJpeg(white.data(), w, h, jpeg, message)) return {};
  static std::atomic<int> counter{0};
  const WString path = tempFolder + u"/blank-page-" + IntToWString(10, page) + u"-" +
                       IntToWString(10, ++counter) + u".jpeg";
  errno = 0;
  if (WriteBufferFile(path, jpeg.data(), jpeg.size())) return path;
  if (failures != nullptr) failures->Note(path, errno);
  return {};
}

}  // namespace

ConversionSession::ConversionSession(CDocProcessor& processor, SessionJob job)
    : processor_(processor),
      sessionJob_(std::move(job)),
      sourceUtf8_(WideToUtf8(sessionJob_.sourcePath)),
      job_(std::make_unique<JobPageState>()),
      spareArenaBlocks_(std::make_shared<nsPDFData::SpareArenaBlocks>()) {
  const ProcessorSettings& settings = processor.Settings();
  if (settings.output.pagePictures || settings.ocrEnabled)
    job_->imageRecord = std::make_unique<PageImageRecord>();
  job_->pageLinkLists.resize(static_cast<std::size_t>(std::max(0, processor.PageCount())));
}

ConversionSession::~ConversionSession() { End(); }

void ConversionSession::End() {
  // The pictures still being painted fill their pages and replay their runs: they end first,
  // and the picture workers before the pages go. No one will write those pages, so their
  // renders are stopped rather than waited for (a drawing may take minutes to paint).
  if (currentCapture_ != nullptr || previousCapture_ != nullptr) {
    PageStopWindow stopWindow(processor_.CurrentPageStop(), std::chrono::milliseconds(0));
    processor_.CurrentPageStop().StopNow();
    previousCapture_.reset();
    currentCapture_.reset();
  }
  held_ = {};
  handing_ = {};
  job_->ocrAhead.reset();  // its workers end at their next word; its pictures go
  previousCapture_.reset();
  currentCapture_.reset();
  previousPage_.reset();
  currentPage_.reset();
  job_->imageRecord.reset();
  keptPages_.clear();
  for (const WString& file : job_->tempFiles) DeleteFile(file);
  job_->tempFiles.clear();
  job_->pageLinkLists.clear();
  job_->pictureEncoder.reset();
  ended_ = true;
}

nsPDFData::CTextPage* ConversionSession::ProcessPage(int pageNumber, const TableSearch& tables) {
  SetPreviousPageAside();
  if (ended_ || !processor_.IsOpen()) return nullptr;
  const ProcessorSettings& settings = processor_.Settings();

  PageStopWindow stopWindow(processor_.CurrentPageStop(), settings.pageTimeLimit);
  const PageStop& stop = processor_.CurrentPageStop();
  picturesTimedOutPage_ = 0;
  currentNumber_ = pageNumber;
  nsPDFData::CTextPage& page = NewCurrentPage();
  page.measureCallback = processor_.MeasureCallback();
  page.markedImageAreas.assign(settings.markedImageAreas.begin(), settings.markedImageAreas.end());

  bool textWhole = false;
  if (settings.ocrEnabled) {
    if (!ConvertOcrPage(processor_, *job_, page, pageNumber, tables)) DropCurrentPage();
  } else if (settings.output.pagePictures) {
    ConvertPicturePage(processor_, *job_, page, pageNumber);
  } else if (ConvertTextPage(processor_, *job_, page, pageNumber, tables, currentCapture_)) {
    textWhole = true;
  } else {
    DropCurrentPage();
  }
  // A stopped page is no page at all, however far it got; but a text page whose time ran out
  // only while its pictures were painted keeps its text, the pictures cut short left out.
  const bool picturesCutShort = textWhole && stop.Reason() == PageStopReason::kTimedOut;
  if (stop.Stopped() && !picturesCutShort) DropCurrentPage();
  if (picturesCutShort) picturesTimedOutPage_ = pageNumber;
  // The page set aside painted its pictures alongside this one; they are waited for within this
  // page's stop window, so a render that hangs is stopped as this page's own would be, and the
  // page set aside keeps its text without them.
  const bool stoppedBefore = stop.Stopped();
  CompletePreviousPage();
  if (!stoppedBefore && stop.Reason() == PageStopReason::kTimedOut && currentPage_ != nullptr)
    picturesTimedOutPage_ = previousNumber_;
  // What the library read for this page is read again should a later page need it: the job's
  // memory stays the same however many pages it has.
  processor_.ForgetPageObjects();
  return currentPage_.get();
}

bool ConversionSession::CompleteLastPage() {
  PageStopWindow stopWindow(processor_.CurrentPageStop(), processor_.Settings().pageTimeLimit);
  const PageStop& stop = processor_.CurrentPageStop();
  picturesTimedOutPage_ = 0;
  bool complete = true;
  if (currentCapture_ != nullptr)
    complete = CompletePictures(std::move(currentCapture_), *currentPage_);
  // Pictures cut short by the time limit are left out; the page keeps its text.
  if (complete && stop.Reason() == PageStopReason::kTimedOut)
    picturesTimedOutPage_ = currentNumber_;
  return complete && stop.Reason() != PageStopReason::kCancelled;
}

bool ConversionSession::CompletePreviousPage() {
  if (previousCapture_ != nullptr)
    previousPicturesFailed_ = !CompletePictures(std::move(previousCapture_), *previousPage_);
  return !previousPicturesFailed_;
}

PageResult ConversionSession::ConvertPage(int pageNumber, int index, const TableSearch& tables) {
  handing_ = std::move(held_);
  held_ = {};
  standInCause_ = StandInCause::kNone;
  const std::string& source = sourceUtf8_;
  bool outOfMemory = false;
  nsPDFData::CTextPage* page = TryProcessPage(pageNumber, tables, outOfMemory);
  const PageStopReason stopped =
      page ? PageStopReason::kNone : processor_.CurrentPageStop().Reason();
  if (stopped == PageStopReason::kCancelled) return PageResult::kCancelled;
  held_.number = pageNumber;
  held_.index = index;
  bool standsIn = false;
  // A page the library cannot convert becomes an empty page of its size, so every output
  // keeps one page per selected page.
  if (!page) {
    if (outOfMemory) {
      std::fprintf(stderr,
                   "warning: page %d of %s needed more memory than there is; an empty page "
                   "stands in\n",
                   pageNumber, source.c_str());
    } else if (processor_.LastOcrReading().status == OcrPageStatus::kTimedOut) {
      std::fprintf(stderr,
                   "warning: the recognition of page %d of %s took longer than %lld s and was "
                   "given up; an empty page stands in\n",
                   pageNumber, source.c_str(),
                   static_cast<long long>(processor_.Settings().ocrPageTimeLimit.count() / 1000));
    } else if (processor_.LastOcrReading().status == OcrPageStatus::kNoise) {
      std::fprintf(stderr,
                   "warning: page %d of %s is speckle noise rather than text and was not "
                   "recognised; an empty page stands in\n",
                   pageNumber, source.c_str());
    } else if (stopped == PageStopReason::kTimedOut) {
      std::fprintf(stderr,
                   "warning: page %d of %s took longer than %lld ms and was abandoned; an empty "
                   "page stands in\n",
                   pageNumber, source.c_str(),
                   static_cast<long long>(processor_.Settings().pageTimeLimit.count()));
    } else {
      std::fprintf(stderr,
                   "warning: page %d of %s could not be converted; an empty page stands in\n",
                   pageNumber, source.c_str());
    }
    TakePageSize(pageNumber);
    standsIn = true;
    standInCause_ = outOfMemory                            ? StandInCause::kOutOfMemory
                    : stopped == PageStopReason::kTimedOut ? StandInCause::kTimedOut
                                                           : StandInCause::kNotConverted;
    StandIn(held_);
  } else {
    held_.page = page;
    if (page->rect.width > 0 && page->rect.height > 0)
      last_ = {page->rect.width, page->rect.height};
  }
  if (picturesTimedOutPage_ > 0) WarnPicturesTimedOut();
  if (processor_.Settings().output.blankPictureStandsIn && held_.page->picturePath.empty()) {
    if (!standsIn) {
      std::fprintf(stderr,
                   "warning: page %d of %s could not be rendered; a blank picture stands in\n",
                   pageNumber, source.c_str());
    }
    TakePageSize(pageNumber);
    standsIn = true;
    if (standInCause_ == StandInCause::kNone) standInCause_ = StandInCause::kNotRendered;
    // The page (the session's or the stand-in) removes the picture file when it goes.
    GiveBlankPicture(*held_.page, pageNumber);
  }
  return standsIn ? PageResult::kStandsIn : PageResult::kConverted;
}

FinishedPage ConversionSession::TakeFinishedPage() {
  if (handing_.page == nullptr) return {};
  return HandOver(handing_, CompletePreviousPage());
}

FinishedPage ConversionSession::FinishLastPage() {
  handing_ = std::move(held_);
  held_ = {};
  if (handing_.page == nullptr) return {};
  const bool complete = CompleteLastPage();
  if (picturesTimedOutPage_ > 0) WarnPicturesTimedOut();
  return HandOver(handing_, complete);
}

void ConversionSession::WarnPicturesTimedOut() const {
  std::fprintf(stderr,
               "warning: the pictures of page %d of %s took longer than %lld ms to draw and were "
               "left out; the page keeps its text\n",
               picturesTimedOutPage_, sourceUtf8_.c_str(),
               static_cast<long long>(processor_.Settings().pageTimeLimit.count()));
}

nsPDFData::CTextPage* ConversionSession::TryProcessPage(int pageNumber, const TableSearch& tables,
                                                        bool& outOfMemory) {
  try {
    return ProcessPage(pageNumber, tables);
  } catch (const std::bad_alloc&) {
    // The passes unwind as far as they got; what the page held goes with it.
    DropCurrentPage();
    outOfMemory = true;
    return nullptr;
  }
}

void ConversionSession::TakePageSize(int pageNumber) {
  float width = 0, height = 0;
  if (processor_.GetPageSize(pageNumber, width, height) && width > 0 && height > 0)
    last_ = {width, height};
}

void ConversionSession::StandIn(HeldPage& held) {
  held.standIn = std::make_unique<nsPDFData::CTextPage>();
  held.standIn->rect = {0, 0, last_.width, last_.height};
  held.page = held.standIn.get();
}

FinishedPage ConversionSession::HandOver(HeldPage& held, bool picturesComplete) {
  if (!picturesComplete) {
    std::fprintf(stderr, "warning: page %d of %s could not be converted; an empty page stands in\n",
                 held.number, sourceUtf8_.c_str());
    TakePageSize(held.number);
    StandIn(held);
  }
  return {held.page, held.number, held.index, !picturesComplete};
}

void ConversionSession::GiveBlankPicture(nsPDFData::CTextPage& page, int pageNumber) const {
  page.picturePath =
      WriteBlankPagePicture(sessionJob_.tempFolder, pageNumber, last_.width, last_.height,
                            sessionJob_.imageDpi, processor_.WriteFailures());
}

void ConversionSession::DropCurrentPage() {
  currentCapture_.reset();
  currentPage_.reset();
}

void ConversionSession::FinishPage(nsPDFData::CTextPage& page) const {
  if (processor_.Settings().output.sheetTextGrid) BuildPageTextGrid(page);
}

int ConversionSession::PicturesLeftOut() const { return job_->picturesLeftOut; }

const std::vector<int>& ConversionSession::PagesWithPicturesNotDrawn() const {
  return job_->pagesWithPicturesNotDrawn;
}

const std::vector<int>& ConversionSession::PagesReadInPart() const { return job_->pagesReadInPart; }

int ConversionSession::UnreadableChars() const { return job_->unreadableChars; }

void ConversionSession::SetPreviousPageAside() {
  previousCapture_.reset();
  if (previousPage_ != nullptr) PutPageAway(std::move(previousPage_));
  previousPicturesFailed_ = false;
  previousNumber_ = currentNumber_;
  // A page whose pictures may overlap the next one is written after that one is converted.
  if (currentCapture_ != nullptr || processor_.Settings().picturesOverlapNextPage) {
    previousCapture_ = std::move(currentCapture_);
    previousPage_ = std::move(currentPage_);
  } else {
    PutPageAway(std::move(currentPage_));
  }
  currentPage_ = nullptr;
}

void ConversionSession::PutPageAway(std::unique_ptr<nsPDFData::CTextPage> page) {
  if (!processor_.Settings().dropPreviousPage) keptPages_.push_back(std::move(page));
}

nsPDFData::CTextPage& ConversionSession::NewCurrentPage() {
  currentPage_ = std::make_unique<nsPDFData::CTextPage>(spareArenaBlocks_);
  processor_.ForgetOcrReading();
  return *currentPage_;
}

bool ConversionSession::CompletePictures(std::unique_ptr<PageCapture> capture,
                                         nsPDFData::CTextPage& page) {
  const bool complete = capture->FinishCrops();
  if (complete) capture->LeaveOutUnpainted(page);
  capture.reset();
  if (complete) return true;
  // The page will not be written: its numbered picture files would be left in the output's
  // picture folder without a page that shows them.
  for (const ImageItem* item : page.images) {
    if (item->fileNo > 0)
      DeleteFile(
          PictureFileName(processor_.WorkFolder(), IntToWString(10, item->fileNo) + u".jpg"));
  }
  return false;
}
