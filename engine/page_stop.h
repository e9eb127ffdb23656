#pragma once
// Stopping a page while the PDF library works on it. The library reads an abort flag while it
// interprets a page and our replays read the same flag between items, so a cancel from another
// thread, or a page that outlives its time limit, ends the page's work soon instead of after the
// whole content has been read. A cancel holds until the next job clears it; a time limit holds
// for one page.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// Why the page being processed was stopped.
enum class PageStopReason {
  kNone,       // still running
  kCancelled,  // the user cancelled the job
  kTimedOut,   // the page outlived its time limit
};

class PageStop {
 public:
  PageStop();
  ~PageStop();
  PageStop(const PageStop&) = delete;
  PageStop& operator=(const PageStop&) = delete;

  // Worker thread, before a page's library work: arms the abort flag for a page that must end
  // within `limit` (zero or less: no limit). A cancel still held keeps the flag set.
  void BeginPage(std::chrono::milliseconds limit);
  // Worker thread, once the page is done: its time limit no longer runs.
  void EndPage();
  // Worker thread, within a page: its time limit no longer runs, while a stop that came already
  // and a later cancel still hold. For work that keeps a time limit of its own.
  void LiftTimeLimit();
  // Worker thread, within a page: stops the page's work now, as its time running out would, for
  // work no longer wanted (pictures of pages that will not be written).
  void StopNow();
  // Worker thread, as a job starts: forgets the cancel of an earlier job.
  void ClearCancel();
  // Any thread: stops the page being processed and every page after it until ClearCancel.
  void Cancel();

  // Any thread: a cancel holds (until ClearCancel), whatever the page's own time did.
  bool CancelHeld() const;
  // Any thread: the page's work should stop, and why.
  bool Stopped() const { return Reason() != PageStopReason::kNone; }
  PageStopReason Reason() const;
  // Any thread, without taking the lock (the allocator asks it for every block): the library's
  // work must end now. Raised by a stop while a page or an opening runs, and by a cancel until
  // it is cleared; a stopped page lowers it again at its end, so that the little library work
  // between pages (a stand-in page's size) still runs.
  bool AbortRaised() const;

  // The library's cookie whose abort flag this object sets (engine/page_stop_cookie.h).
  struct Cookie;
  Cookie& LibraryCookie() { return *cookie_; }

 private:
  // Sets the abort flag with `reason` unless the page is stopped already; holds lock_.
  void StopLocked(PageStopReason reason);
  // The watchdog: waits for the running page's deadline and stops the page when it passes.
  void WatchDeadlines();

  std::unique_ptr<Cookie> cookie_;
  mutable std::mutex lock_;
  std::condition_variable deadlineChanged_;
  bool cancelled_ = false;
  PageStopReason reason_ = PageStopReason::kNone;
  bool pageTimed_ = false;
  bool inPage_ = false;  // between BeginPage and EndPage
  std::chrono::steady_clock::time_point deadline_;
  // When the watchdog wakes next by itself (max: not before it is woken).
  std::chrono::steady_clock::time_point watchedUntil_ =
      std::chrono::steady_clock::time_point::max();
  bool closing_ = false;
  std::thread watchdog_;  // started by the first page with a time limit
};
