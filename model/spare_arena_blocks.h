#pragma once
// Blocks of memory left by arenas that died, kept for the next arenas to fill again. A document's
// pages each fill many blocks (small ones first, then ever larger) and free them with the page;
// taking fresh memory for every page would make the system fault all of it in again. The arenas
// of one document's pages share one store, and a page may die on another thread than the one
// that made it, so the store locks. It keeps a bounded number of bytes in a bounded number of
// blocks: what it holds stays flat however many pages pass through.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace nsPDFData {

// One block of an arena: its allocation, the allocation's size, and how many bytes of it the
// arena fills.
struct ArenaMemory {
  std::unique_ptr<std::byte[]> bytes;
  std::size_t allocated = 0;
  std::size_t capacity = 0;
};

class SpareArenaBlocks {
 public:
  // A page of dense text fills about a megabyte of blocks and a very dense one a few of the
  // largest blocks (each allocated with room for its huge-page alignment): two of those.
  static constexpr std::size_t kMaxKeptBytes = 8 << 20;
  // A page's blocks double in size from a few kilobytes: some ten of them hold a megabyte.
  static constexpr std::size_t kMaxKeptBlocks = 16;

  SpareArenaBlocks();
  ~SpareArenaBlocks();
  SpareArenaBlocks(const SpareArenaBlocks&) = delete;
  SpareArenaBlocks& operator=(const SpareArenaBlocks&) = delete;

  // The largest kept block with a capacity of at least `needed` bytes, or an empty one when none
  // is. Its contents are whatever its last arena left there.
  ArenaMemory Take(std::size_t needed);
  // Keeps the block for a later Take, or frees it when the store would hold too much.
  void Give(ArenaMemory block);

  // The blocks kept now, and their allocated bytes.
  std::size_t size() const;
  std::size_t bytes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<ArenaMemory> blocks_;
  std::size_t bytes_ = 0;
};

}  // namespace nsPDFData
