#include "preview/table_detection.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Notifications from the detection thread, waited for without timing.
class Progress {
 public:
  void Notify(int page) {
    std::lock_guard<std::mutex> hold(lock_);
    pages_.push_back(page);
    changed_.notify_all();
  }
  void WaitForEnd() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !pages_.empty() && pages_.back() == 0; });
  }
  std::vector<int> Pages() {
    std::lock_guard<std::mutex> hold(lock_);
    return pages_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<int> pages_;
};

PageAreas OneTable(int page) {
  PageAreas areas;
  areas.push_back(std::make_unique<CPageArea>());
  areas.back()->page = page;
  areas.back()->rect = RectF{10, 10, 100, 50};
  return areas;
}

TEST(DetectionLoop, ReportsEveryPageAndHandsOverResultsInOrder) {
  Progress progress;
  DetectionLoop loop(
      3,
      [](int page) -> std::optional<PageAreas> {
        if (page == 2) return std::nullopt;  // this page cannot be built
        return OneTable(page);
      },
      [&progress](int page) { progress.Notify(page); });
  loop.Start();
  progress.WaitForEnd();
  loop.Join();
  EXPECT_EQ(progress.Pages(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_TRUE(loop.Finished());
  const std::vector<DetectedPage> results = loop.TakeFinished();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].page, 1);
  ASSERT_TRUE(results[0].tables);
  EXPECT_EQ(results[0].tables->front()->page, 1);
  EXPECT_FALSE(results[1].tables);
  EXPECT_TRUE(loop.TakeFinished().empty());
}

TEST(DetectionLoop, StopFinishesTheCurrentPageAndStartsNoOther) {
  DetectionLoop* running = nullptr;
  DetectionLoop loop(5, [&running](int page) -> std::optional<PageAreas> {
    if (page == 2) running->RequestStop();  // Cancel pressed while page 2 is detected
    return OneTable(page);
  });
  running = &loop;
  loop.Start();
  loop.Join();
  EXPECT_EQ(loop.PagesDone(), 2);
  EXPECT_EQ(loop.TakeFinished().size(), 2u);
}

TEST(DetectionLoop, DestroyingAStartedLoopStopsAndJoinsIt) {
  int detected = 0;
  {
    DetectionLoop loop(1000, [&detected](int page) -> std::optional<PageAreas> {
      ++detected;
      return OneTable(page);
    });
    loop.Start();
  }
  const int afterJoin = detected;  // no thread is left to change it
  EXPECT_LE(afterJoin, 1000);
  EXPECT_EQ(detected, afterJoin);
}

}  // namespace
