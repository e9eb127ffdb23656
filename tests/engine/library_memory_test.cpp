// The PDF library's memory budget: a block beyond it is refused as the library refuses any
// allocation it cannot have (a memory error its callers already handle), and the budget's count
// returns to where it was once the blocks are freed.
#include <gtest/gtest.h>

#include <mupdf/fitz.h>

#include "engine/mupdf_context.h"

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

}  // namespace
