// A queue of finished pages and one thread that frees them in the order they came.
#include "engine/page_disposer.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "foundation/text.h"

PageDisposer::~PageDisposer() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PageDisposer::Dispose(std::unique_ptr<nsPDFData::CTextPage> page) {
  if (page == nullptr) return;
  // The page picture goes now: its name may be written again by a later page.
  if (!page->picturePath.empty()) {
    const std::string path = WideToUtf8(page->picturePath);
    ::unlink(path.c_str());
    page->picturePath.clear();
  }
  std::unique_lock<std::mutex> hold(mutex_);
  try {
    if (!thread_.joinable()) thread_ = std::thread(&PageDisposer::Work, this);
    queue_.push_back(std::move(page));
  } catch (const std::exception&) {
    // No thread or no room in the queue: the page is freed here, as it would be without us.
    hold.unlock();
    page.reset();
    return;
  }
  const bool wake = idle_;
  hold.unlock();
  if (wake) wake_.notify_one();
}

void PageDisposer::Drain() {
  std::unique_lock<std::mutex> hold(mutex_);
  drained_.wait(hold, [this] { return queue_.empty() && !freeing_; });
}

void PageDisposer::Work() {
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    if (queue_.empty()) {
      drained_.notify_all();
      if (closing_) return;
      idle_ = true;
      wake_.wait(hold);
      idle_ = false;
      continue;
    }
    std::unique_ptr<nsPDFData::CTextPage> page = std::move(queue_.front());
    queue_.pop_front();
    freeing_ = true;
    hold.unlock();
    page.reset();
    hold.lock();
    freeing_ = false;
  }
}
