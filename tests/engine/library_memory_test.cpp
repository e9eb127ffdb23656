// The PDF library's memory budget: a block beyond it is refused as the library refuses any
// allocation it cannot have (a memory error its callers already handle), and the budget's count
// returns to where it was once the blocks are freed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <mupdf/fitz.h>

#include "engine/capture/display_list.h"
#include "engine/mupdf_context.h"
#include "engine/page_stop.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

namespace {

// True when the library could allocate `bytes` in one block (freed again at once).
bool CanAllocate(fz_context* ctx, std::size_t bytes) {
  void* block = nullptr;
  bool refused = false;
  fz_var(block);
  fz_var(refused);
  fz_try(ctx) { block = fz_malloc(ctx, bytes); }
  fz_catch(ctx) { refused = fz_caught(ctx) == FZ_ERROR_MEMORY; }
  fz_free(ctx, block);
  return block != nullptr && !refused;
}

TEST(LibraryMemory, BlocksBeyondTheBudgetAreRefusedAndTheCountReturns) {
  fz_context* ctx = NewEngineContext();
  ASSERT_NE(ctx, nullptr);
  const std::size_t before = LibraryMemoryInUse();
  EXPECT_TRUE(CanAllocate(ctx, std::size_t(8) << 20));
  EXPECT_FALSE(CanAllocate(ctx, kLargestLibraryBlock + 1));
  EXPECT_FALSE(CanAllocate(ctx, kLibraryMemoryBudget));

  // Growing a block counts too: within the budget it works, past the largest block it fails
  // and leaves the block as it was.
  void* block = fz_malloc(ctx, 1024);
  EXPECT_EQ(LibraryMemoryInUse(), before + 1024);
  block = fz_realloc(ctx, block, 4096);
  EXPECT_EQ(LibraryMemoryInUse(), before + 4096);
  bool refused = false;
  fz_var(refused);
  fz_var(block);
  fz_try(ctx) { block = fz_realloc(ctx, block, kLargestLibraryBlock + 1); }
  fz_catch(ctx) { refused = true; }
  EXPECT_TRUE(refused);
  EXPECT_EQ(LibraryMemoryInUse(), before + 4096);
  fz_free(ctx, block);
  EXPECT_EQ(LibraryMemoryInUse(), before);
  fz_drop_context(ctx);
}

TEST(LibraryMemory, AJobContextIsHeldToItsOwnBudget) {
  PageStop stop;
  constexpr std::size_t kBudget = std::size_t(4) << 20;
  fz_context* ctx = NewJobEngineContext(stop, kBudget);
  ASSERT_NE(ctx, nullptr);
  const std::size_t own = JobMemoryInUse(ctx);  // the context's own store and caches
  EXPECT_TRUE(CanAllocate(ctx, kBudget / 2));
  EXPECT_FALSE(JobMemorySpent(ctx));
  EXPECT_FALSE(CanAllocate(ctx, kBudget + 1));
  EXPECT_TRUE(JobMemorySpent(ctx));
  EXPECT_EQ(JobMemoryInUse(ctx), own);

  // Growth is charged too, and refused past the budget with the block kept as it was.
  void* block = fz_malloc(ctx, 1024);
  block = fz_realloc(ctx, block, 4096);
  EXPECT_EQ(JobMemoryInUse(ctx), own + 4096);
  bool refused = false;
  fz_var(refused);
  fz_var(block);
  fz_try(ctx) { block = fz_realloc(ctx, block, kBudget * 2); }
  fz_catch(ctx) { refused = true; }
  EXPECT_TRUE(refused);
  EXPECT_EQ(JobMemoryInUse(ctx), own + 4096);

  // A block may outlive its context (a clone sharing the job's store frees it later): its
  // account goes with the last of them.
  fz_context* other = NewEngineContext();
  DropEngineContext(ctx);
  const std::size_t before = LibraryMemoryInUse();
  fz_free(other, block);
  EXPECT_EQ(LibraryMemoryInUse(), before - 4096);
  fz_drop_context(other);
}

TEST(LibraryMemory, AStoppedJobGetsNoNewBlockUntilItsStopIsLowered) {
  PageStop stop;
  fz_context* ctx = NewJobEngineContext(stop, std::size_t(64) << 20);
  ASSERT_NE(ctx, nullptr);
  void* block = fz_malloc(ctx, 16);
  stop.Cancel();
  EXPECT_FALSE(CanAllocate(ctx, 16));
  bool refused = false;
  fz_var(refused);
  fz_var(block);
  fz_try(ctx) { block = fz_realloc(ctx, block, 64); }
  fz_catch(ctx) { refused = true; }
  EXPECT_TRUE(refused);
  EXPECT_FALSE(JobMemorySpent(ctx));  // a stop is not a spent budget
  stop.ClearCancel();
  EXPECT_TRUE(CanAllocate(ctx, 16));

  // A page that outlives its limit is refused blocks while it runs; once it ends, the work
  // between pages gets them again while the reason stays to be read.
  stop.BeginPage(std::chrono::milliseconds(1));
  while (!stop.Stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(CanAllocate(ctx, 16));
  stop.EndPage();
  EXPECT_EQ(stop.Reason(), PageStopReason::kTimedOut);
  EXPECT_TRUE(CanAllocate(ctx, 16));
  fz_free(ctx, block);
  DropEngineContext(ctx);
}

// A page's display list is held in its job's memory: it counts against the job's budget, and a
// list that would pass the budget fails the page as the library's own blocks would, the budget
// marked spent. A page of many small fills, whose paths take little, makes a long list.
TEST(LibraryMemory, APagesDisplayListCountsAgainstItsJobsBudget) {
  constexpr int kFills = 20000;
  TempDir dir;
  std::string content;
  for (int i = 0; i < kFills; ++i) content += "0 0 1 1 re f\n";
  PdfFixture pdf;
  pdf.AddPage(content);
  pdf.Save(dir / "fills.pdf");
  const std::string path = (dir / "fills.pdf").string();
  struct Case {
    std::size_t budget;
    bool recorded;
  };
  for (const Case c : {Case{std::size_t(64) << 20, true}, Case{std::size_t(5) << 20, false}}) {
    PageStop stop;
    fz_context* ctx = NewJobEngineContext(stop, c.budget);
    ASSERT_NE(ctx, nullptr);
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    DisplayItemList* list = nullptr;
    std::size_t listed = 0;
    fz_var(doc);
    fz_var(page);
    fz_var(list);
    fz_try(ctx) {
      doc = fz_open_document(ctx, path.c_str());
      page = fz_load_page(ctx, doc, 0);
      const std::size_t before = JobMemoryInUse(ctx);
      list = RecordPage(ctx, page);
      listed = JobMemoryInUse(ctx) - before;
    }
    fz_catch(ctx) {}
    EXPECT_EQ(list != nullptr, c.recorded) << c.budget;
    EXPECT_EQ(JobMemorySpent(ctx), !c.recorded) << c.budget;
    if (list != nullptr) {
      EXPECT_GE(listed, kFills * sizeof(DisplayItem));
    }
    DropDisplayItemList(ctx, list);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
    DropEngineContext(ctx);
  }
}

}  // namespace
