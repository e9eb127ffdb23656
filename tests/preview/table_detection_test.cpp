#include "preview/table_detection.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine/doc_processor.h"
#include "foundation/text.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "support/turned_table.h"

namespace {

// Notifications from the detection thread, waited for without timing.
class Progress {
 public:
  void Notify(int page) {
    std::lock_guard<std::mutex> hold(lock_);
    pages_.push_back(page);
    changed_.notify_all();
  }
  // The condition is tested under the lock before sleeping, so an end reported before this call is
  // not missed.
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
  // Page 2 yielded nothing but still holds its place in the results, which is why there are three.
  EXPECT_FALSE(results[1].tables);
  EXPECT_TRUE(loop.TakeFinished().empty());
}

TEST(DetectionLoop, StopFinishesTheCurrentPageAndStartsNoOther) {
  // The function needs the loop it is passed to, so the pointer is set after construction and
  // before Start, ahead of its first use on the thread.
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
  // Declared outside the block because the thread writes to it until the loop's destructor has
  // joined.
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

// Detecting all tables offers a table printed sideways on a portrait page as a table area of its
// page, beside an upright one.
TEST(DetectPageTables, OffersATablePrintedSidewaysAsATableArea) {
  TempDir dir;
  PdfFixture pdf;
  // The upright table is ruled at x 72, 222, 372 and y 700, 740, 780: two by two cells, the bottom
  // right one empty.
  const int page = pdf.AddPage(
      "0 0 0 RG 1 w 72 700 m 372 700 l S 72 740 m 372 740 l S 72 780 m 372 780 l S "
      "72 700 m 72 780 l S 222 700 m 222 780 l S 372 700 m 372 780 l S "
      "BT /F1 12 Tf 80 760 Td (North) Tj 150 0 Td (South) Tj -150 -40 Td (East) Tj ET\n" +
      fixture::TurnedTable({{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}}, fixture::TurnedText::kRising,
                           200, 300));
  pdf.AddFont(page, "F1");
  const std::string path = (dir / "sideways.pdf").string();
  pdf.Save(path);
  CDocProcessor processor{WithoutFontManager{}};
  ASSERT_EQ(processor.Open(Utf8ToWide(path), "", ""), 1);
  const std::optional<PageAreas> areas = DetectPageTables(processor, 1);
  ASSERT_TRUE(areas);
  ASSERT_EQ(areas->size(), 2u);
  const CPageArea& sideways = *areas->back();
  EXPECT_EQ(sideways.page, 1);
  EXPECT_EQ(sideways.kind, kAreaTable);
  EXPECT_NEAR(sideways.rect.x, 200, 2);
  // PDF heights run up from the page's bottom, areas down from its top: 540 becomes 252.
  EXPECT_NEAR(sideways.rect.y, 792 - 540, 2);
  ASSERT_NE(sideways.table, nullptr);
  // Four bounds enclose three columns and three enclose two rows: the three source rows of two
  // cells are counted as they lie on the page, turned.
  EXPECT_EQ(sideways.table->colBounds.size(), 4u);
  EXPECT_EQ(sideways.table->rowBounds.size(), 3u);
}

}  // namespace
