// The pool's workers: one recogniser each, started in the worker's own thread with the first
// picture it takes, recognising one picture at a time on that thread alone.
#include "engine/ocr/ocr_page_pool.h"

#include <unistd.h>

#include <memory>

#include "engine/ocr/recogniser_module.h"

// A picture goes from waiting_ to a worker and its result into finished_, while its page number
// stays in inHand_ from Submit until Take. The mutex lock_ guards these three and closing_; it is
// free while a recogniser runs, so pages can be submitted and taken meanwhile. Destruction sets
// closing_, joins the workers, then deletes the files still queued.
OcrPagePool::OcrPagePool(int workers, std::string tessdataFolder, std::string language,
                         std::chrono::milliseconds timeLimit, std::function<bool()> cancelled)
    : tessdataFolder_(std::move(tessdataFolder)),
      language_(std::move(language)),
      timeLimit_(timeLimit),
      cancelled_(std::move(cancelled)) {
  for (int i = 0; i < workers; ++i) threads_.emplace_back(&OcrPagePool::Work, this);
}

OcrPagePool::~OcrPagePool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  // The workers are joined by now, so waiting_ is read without the lock.
  for (const OcrPoolPicture& picture : waiting_) ::unlink(picture.path.c_str());
}

bool OcrPagePool::Signal::Raised() const {
  // Closing takes lock_, which is not recursive, so a worker must not hold it while its recogniser
  // asks. An empty cancelled_ never cancels.
  return pool_.Closing() || (pool_.cancelled_ && pool_.cancelled_());
}

bool OcrPagePool::Closing() const {
  std::lock_guard<std::mutex> hold(lock_);
  return closing_;
}

void OcrPagePool::Submit(OcrPoolPicture picture) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    inHand_.insert(picture.pageNumber);
    // A result left from an earlier picture of this page would end the wait in Take at once.
    finished_.erase(picture.pageNumber);
    waiting_.push_back(std::move(picture));
  }
  work_.notify_one();
}

bool OcrPagePool::Holds(int pageNumber) const {
  std::lock_guard<std::mutex> hold(lock_);
  return inHand_.count(pageNumber) != 0;
}

std::size_t OcrPagePool::InHand() const {
  std::lock_guard<std::mutex> hold(lock_);
  return inHand_.size();
}

OcrRecognition OcrPagePool::Take(int pageNumber) {
  std::unique_lock<std::mutex> hold(lock_);
  if (inHand_.count(pageNumber) == 0) {
    OcrRecognition none;
    none.status = OcrPageStatus::kNotLoaded;
    return none;
  }
  // Bounded by the recognition's own time limit and the job's cancel, which every worker asks.
  done_.wait(hold, [&] { return finished_.count(pageNumber) != 0; });
  OcrRecognition recognition = std::move(finished_[pageNumber]);
  finished_.erase(pageNumber);
  inHand_.erase(pageNumber);
  return recognition;
}

void OcrPagePool::Work() {
  std::unique_ptr<OcrRecogniser> recogniser;
  bool started = false;
  for (;;) {
    OcrPoolPicture picture;
    {
      std::unique_lock<std::mutex> hold(lock_);
      work_.wait(hold, [&] { return closing_ || !waiting_.empty(); });
      if (closing_) return;
      picture = std::move(waiting_.front());
      waiting_.pop_front();
    }
    if (!recogniser) {
      std::string error;
      recogniser = NewStoppableOcrRecogniser(error);
      // Without a recogniser the next picture tries again; one that failed to start is kept and
      // not restarted.
      started = recogniser && recogniser->Start(tessdataFolder_, language_);
    }
    OcrRecognition recognition;  // unreadable unless recognised
    if (started) {
      recognition = recogniser->Recognise(picture.path, picture.pixelsPerInch,
                                          OcrThreading::kOneThread, {&signal_, timeLimit_});
    }
    ::unlink(picture.path.c_str());
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Stored even when nothing was recognised, since Take waits for this entry and would
      // otherwise never return.
      finished_[picture.pageNumber] = std::move(recognition);
    }
    // Callers waiting for different pages share done_, so waking one could wake the wrong one.
    done_.notify_all();
  }
}
