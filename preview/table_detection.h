#pragma once
// Table detection over the pages of one file, on a thread of its own while a progress dialog is
// shown. The thread never touches the file's areas: it builds each page's new table areas apart
// and hands them over, and the main thread swaps them in (TakeFinished), so painting never sees a
// half-built list and a page that fails keeps its old areas. The thread is stopped by a flag,
// checked between pages, and joined; it is never killed. No Qt.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "model/page_area.h"
#include "pipeline/page_pipeline.h"

class CDocProcessor;

using PageAreas = std::vector<std::unique_ptr<CPageArea>>;

// The table areas found on page `page` by the automatic detection, as areas of that page; none
// when the page cannot be built.
std::optional<PageAreas> DetectPageTables(CDocProcessor& processor, int page);

// The page's table areas `tables` (copies, made apart from the file's own) each rebuilt from page
// `page` with the builders `grids` chooses; an area that gives no table stays as it came. None
// when there are no table areas or the page cannot be built.
std::optional<PageAreas> AnalyzePageTables(CDocProcessor& processor, int page, PageAreas tables,
                                           const TableGridOptions& grids);

// One page's result: its new table areas, or none when detection failed on it.
struct DetectedPage {
  int page = 0;
  std::optional<PageAreas> tables;
};

class DetectionLoop {
 public:
  // Runs on the detection thread for each page in turn.
  using DetectPage = std::function<std::optional<PageAreas>(int page)>;
  // Called on the detection thread after each page (with its number) and once at the end (with
  // 0), without any lock held; it must not wait for the main thread.
  using Notify = std::function<void(int page)>;

  DetectionLoop(int pageCount, DetectPage detect, Notify notify = {});
  // Asks the thread to stop and joins it.
  ~DetectionLoop();
  DetectionLoop(const DetectionLoop&) = delete;
  DetectionLoop& operator=(const DetectionLoop&) = delete;

  void Start();
  // The page in progress is finished; no further page is started.
  void RequestStop() { stopRequested_ = true; }
  bool StopRequested() const { return stopRequested_; }
  // Waits for the thread to end.
  void Join();
  // True once the thread has left its page loop.
  bool Finished() const { return finished_; }
  // Pages finished so far (detected or failed).
  int PagesDone() const { return pagesDone_; }
  int PageCount() const { return pageCount_; }
  // The results finished since the last call, in page order. Main thread.
  std::vector<DetectedPage> TakeFinished();

 private:
  void Run();

  const int pageCount_;
  DetectPage detect_;
  Notify notify_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> finished_{false};
  std::atomic<int> pagesDone_{0};
  std::mutex resultsLock_;
  std::vector<DetectedPage> results_;
  std::thread thread_;
};
