// The abort flag of a page and its watchdog. The library documents the cookie's abort as a plain
// int that another thread may set to 1 while a page runs; we write and read it through
// std::atomic_ref, so our side of it is free of data races, and write it only under the lock.
#include "engine/page_stop.h"

#include <atomic>

#include "engine/page_stop_cookie.h"

namespace {

void StoreAbort(fz_cookie& cookie, int value) {
  std::atomic_ref<int>(cookie.abort).store(value, std::memory_order_relaxed);
}

}  // namespace

bool CookieAborted(const fz_cookie* cookie) {
  if (cookie == nullptr) return false;
  // atomic_ref needs a non-const object; loading does not change it.
  int& flag = const_cast<int&>(cookie->abort);
  return std::atomic_ref<int>(flag).load(std::memory_order_relaxed) != 0;
}

void ThrowIfCookieAborted(fz_context* ctx, const fz_cookie* cookie) {
  if (CookieAborted(cookie)) fz_throw(ctx, FZ_ERROR_ABORT, "page stopped");
}

PageStop::PageStop() : cookie_(std::make_unique<Cookie>()) {}

PageStop::~PageStop() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  deadlineChanged_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
}

void PageStop::BeginPage(std::chrono::milliseconds limit) {
  std::lock_guard<std::mutex> hold(lock_);
  // The pictures of the page before may still be painted on other threads, which read the abort
  // flag as they go: it is lowered as the flag is written elsewhere, the counters plainly.
  fz_cookie& cookie = cookie_->cookie;
  cookie.progress = 0;
  cookie.progress_max = 0;
  cookie.errors = 0;
  cookie.incomplete = 0;
  StoreAbort(cookie, 0);
  reason_ = PageStopReason::kNone;
  inPage_ = true;
  pageTimed_ = limit.count() > 0;
  if (cancelled_) {
    StopLocked(PageStopReason::kCancelled);
    return;
  }
  if (!pageTimed_) return;
  deadline_ = std::chrono::steady_clock::now() + limit;
  if (!watchdog_.joinable()) watchdog_ = std::thread(&PageStop::WatchDeadlines, this);
  // A watchdog already set to wake before this deadline finds it when it wakes: waking it on
  // every page would cost a thread switch each.
  if (deadline_ < watchedUntil_) deadlineChanged_.notify_all();
}

void PageStop::EndPage() {
  std::lock_guard<std::mutex> hold(lock_);
  pageTimed_ = false;
  inPage_ = false;
  // The reason stays for the caller to read; only a held cancel keeps the library stopped.
  if (!cancelled_) StoreAbort(cookie_->cookie, 0);
  // The watchdog is not woken: at its deadline it finds no page timed and waits for the next.
}

void PageStop::LiftTimeLimit() {
  std::lock_guard<std::mutex> hold(lock_);
  pageTimed_ = false;
}

void PageStop::StopNow() {
  std::lock_guard<std::mutex> hold(lock_);
  if (inPage_) StopLocked(PageStopReason::kTimedOut);
}

void PageStop::ClearCancel() {
  std::lock_guard<std::mutex> hold(lock_);
  cancelled_ = false;
  if (!inPage_) StoreAbort(cookie_->cookie, 0);
}

void PageStop::Cancel() {
  std::lock_guard<std::mutex> hold(lock_);
  cancelled_ = true;
  StopLocked(PageStopReason::kCancelled);
  StoreAbort(cookie_->cookie, 1);  // also after a page that timed out and lowered it
}

bool PageStop::CancelHeld() const {
  std::lock_guard<std::mutex> hold(lock_);
  return cancelled_;
}

bool PageStop::AbortRaised() const { return CookieAborted(&cookie_->cookie); }

PageStopReason PageStop::Reason() const {
  std::lock_guard<std::mutex> hold(lock_);
  return reason_;
}

void PageStop::StopLocked(PageStopReason reason) {
  if (reason_ != PageStopReason::kNone) return;
  reason_ = reason;
  StoreAbort(cookie_->cookie, 1);
}

void PageStop::WatchDeadlines() {
  std::unique_lock<std::mutex> hold(lock_);
  while (!closing_) {
    if (!pageTimed_) {
      watchedUntil_ = std::chrono::steady_clock::time_point::max();
      deadlineChanged_.wait(hold);
    } else if (std::chrono::steady_clock::now() >= deadline_) {
      StopLocked(PageStopReason::kTimedOut);
      pageTimed_ = false;
    } else {
      watchedUntil_ = deadline_;
      deadlineChanged_.wait_until(hold, deadline_);
    }
  }
}
