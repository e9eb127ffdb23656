// The PDF library's memory budget: a block beyond it is refused as the library refuses any
// allocation it cannot have (a memory error its callers already handle), and the budget's count
// returns to where it was once the blocks are freed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <mupdf/fitz.h>

#include "engine/mupdf_context.h"
#include "engine/page_stop.h"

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

}  // namespace
