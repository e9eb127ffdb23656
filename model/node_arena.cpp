// The arena's blocks: objects are laid one after another, each behind a record of its size and
// destroyer, in blocks that grow from small (a page of a few words stays small) to large (a page
// of a hundred thousand glyphs needs few blocks). The arena's end walks the records in order.
// The largest blocks start on a huge-page boundary and ask the system for huge pages: filling
// a block then costs one page fault instead of hundreds, which on a page of many glyphs is a
// good part of the time spent making its words. With a store of spare blocks, the blocks outlive
// their arena and serve the next one, already faulted in.
#include "model/node_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace nsPDFData {

namespace {

// The first block's size: a page of a few lines fits in it.
constexpr std::size_t kFirstBlockBytes = 4096;
// Blocks double up to this size; beyond it the bookkeeping is already negligible. It is one
// huge page of the system.
constexpr std::size_t kLargestBlockBytes = 2 << 20;
// A block this large is laid on a huge-page boundary (its allocation is larger by this much).
constexpr std::size_t kHugePageBytes = 2 << 20;

static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "blocks must start on a record boundary");

std::size_t RoundUp(std::size_t size, std::size_t alignment) {
  return (size + alignment - 1) / alignment * alignment;
}

bool OnHugePages(std::size_t capacity) { return capacity >= kHugePageBytes; }

// Where a block's records start: its allocation's start, or the first huge-page boundary in it.
std::byte* StartOf(std::byte* allocation, std::size_t capacity) {
  if (!OnHugePages(capacity)) return allocation;
  const auto at = reinterpret_cast<std::uintptr_t>(allocation);
  return allocation + (RoundUp(at, kHugePageBytes) - at);
}

// The bytes allocated for a block of `capacity` bytes: a huge-page block has room to be moved
// onto a huge-page boundary.
std::size_t AllocationOf(std::size_t capacity) {
  return capacity + (OnHugePages(capacity) ? kHugePageBytes : 0);
}

}  // namespace

NodeArena::Block NodeArena::NewBlock(std::size_t needed) {
  Block block;
  if (spareBlocks_ != nullptr) {
    ArenaMemory spare = spareBlocks_->Take(needed);
    if (spare.bytes != nullptr) {
      block.bytes = std::move(spare.bytes);
      block.capacity = spare.capacity;
      return block;
    }
  }
  const std::size_t grown = blocks_.empty()
                                ? kFirstBlockBytes
                                : std::min(blocks_.back().capacity * 2, kLargestBlockBytes);
  block.capacity = std::max(grown, needed);
  block.bytes = std::make_unique_for_overwrite<std::byte[]>(AllocationOf(block.capacity));
  // Only a hint: without huge pages the block works the same.
  if (OnHugePages(block.capacity)) {
    madvise(StartOf(block.bytes.get(), block.capacity),
            block.capacity / kHugePageBytes * kHugePageBytes, MADV_HUGEPAGE);
  }
  return block;
}

NodeArena::Record* NodeArena::Reserve(std::size_t size) {
  const std::size_t stride = RoundUp(size, kAlignment);
  const std::size_t needed = sizeof(Record) + stride;
  if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < needed) {
    blocks_.push_back(NewBlock(needed));
  }
  Block& block = blocks_.back();
  auto* record = new (StartOf(block.bytes.get(), block.capacity) + block.used) Record;
  record->size = stride;
  block.used += needed;
  return record;
}

NodeArena::~NodeArena() {
  for (Block& block : blocks_) {
    std::size_t at = 0;
    while (at < block.used) {
      auto* record = reinterpret_cast<Record*>(StartOf(block.bytes.get(), block.capacity) + at);
      if (record->destroy != nullptr) record->destroy(record + 1);
      at += sizeof(Record) + record->size;
    }
  }
  // The objects' lists gave their nodes back; nodes they passed to lists elsewhere hold the
  // pool on.
  if (nodes_ != nullptr) nodes_->Release();
  if (spareBlocks_ == nullptr) return;
  // Largest first: when the store is nearly full, the blocks that save the most are kept. A block
  // made for one object larger than the largest size is not: it would rarely fit another.
  for (;;) {
    Block* largest = nullptr;
    for (Block& block : blocks_) {
      if (block.bytes == nullptr || block.capacity > kLargestBlockBytes) continue;
      if (largest == nullptr || block.capacity > largest->capacity) largest = &block;
    }
    if (largest == nullptr) break;
    spareBlocks_->Give(
        {std::move(largest->bytes), AllocationOf(largest->capacity), largest->capacity});
  }
}

}  // namespace nsPDFData
