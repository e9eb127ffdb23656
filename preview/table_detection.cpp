// The detection thread's page loop and the detection of one page. Pages are processed in order;
// each result goes into a list under a lock, and the main thread takes the list when notified.
#include "preview/table_detection.h"

#include <exception>
#include <utility>

#include "pipeline/page_pipeline.h"

std::optional<PageAreas> DetectPageTables(CDocProcessor& processor, int page) {
  const std::unique_ptr<nsPDFData::CTextPage> built = DetectTablesPreview(processor, page);
  if (!built) return std::nullopt;
  PageAreas tables;
  for (const CPageArea* area : built->tableAreas) {
    if (area && area->kind == kAreaTable) tables.push_back(area->CopyForPage(page));
  }
  return tables;
}

std::optional<PageAreas> AnalyzePageTables(CDocProcessor& processor, int page, PageAreas tables,
                                           const TableGridOptions& grids) {
  if (tables.empty()) return std::nullopt;
  bool built = false;
  for (std::unique_ptr<CPageArea>& area : tables) {
    area->page = page;
    built = AnalyzePreviewTableArea(processor, page, *area, grids) || built;
  }
  return built ? std::optional<PageAreas>(std::move(tables)) : std::nullopt;
}

DetectionLoop::DetectionLoop(int pageCount, DetectPage detect, Notify notify)
    : pageCount_(pageCount), detect_(std::move(detect)), notify_(std::move(notify)) {}

DetectionLoop::~DetectionLoop() {
  RequestStop();
  Join();
}

void DetectionLoop::Start() {
  if (thread_.joinable() || finished_) return;
  thread_ = std::thread([this] { Run(); });
}

void DetectionLoop::Join() {
  if (thread_.joinable()) thread_.join();
}

std::vector<DetectedPage> DetectionLoop::TakeFinished() {
  std::lock_guard<std::mutex> hold(resultsLock_);
  return std::exchange(results_, {});
}

void DetectionLoop::Run() {
  for (int page = 1; page <= pageCount_ && !stopRequested_; ++page) {
    DetectedPage result{page, std::nullopt};
    try {
      result.tables = detect_(page);
    } catch (const std::exception&) {
      // A page that cannot be detected (memory ran out) keeps its old areas.
    }
    {
      std::lock_guard<std::mutex> hold(resultsLock_);
      results_.push_back(std::move(result));
    }
    pagesDone_ = page;
    if (notify_) notify_(page);
  }
  finished_ = true;
  if (notify_) notify_(0);
}
