// The store of spare arena blocks. A kept block is marked unaddressable for the address checker
// until it is taken again, so that a pointer still held into a dead page is reported as it would
// be had the block been freed.
#include "model/spare_arena_blocks.h"

#include <sanitizer/asan_interface.h>

#include <utility>

namespace nsPDFData {

SpareArenaBlocks::SpareArenaBlocks() {
  // Room for every block it may keep, so that Give (called while an arena dies) never allocates.
  blocks_.reserve(kMaxKeptBlocks);
}

SpareArenaBlocks::~SpareArenaBlocks() {
  for (ArenaMemory& block : blocks_)
    ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), block.allocated);
}

ArenaMemory SpareArenaBlocks::Take(std::size_t needed) {
  const std::lock_guard<std::mutex> lock(mutex_);
  auto best = blocks_.end();
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (it->capacity >= needed && (best == blocks_.end() || it->capacity > best->capacity))
      best = it;
  }
  if (best == blocks_.end()) return {};
  ArenaMemory block = std::move(*best);
  blocks_.erase(best);
  bytes_ -= block.allocated;
  ASAN_UNPOISON_MEMORY_REGION(block.bytes.get(), block.allocated);
  return block;
}

void SpareArenaBlocks::Give(ArenaMemory block) {
  if (block.bytes == nullptr) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  // Otherwise the block is freed on leaving.
  if (blocks_.size() >= kMaxKeptBlocks || bytes_ + block.allocated > kMaxKeptBytes) return;
  ASAN_POISON_MEMORY_REGION(block.bytes.get(), block.allocated);
  bytes_ += block.allocated;
  blocks_.push_back(std::move(block));
}

std::size_t SpareArenaBlocks::size() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return blocks_.size();
}

std::size_t SpareArenaBlocks::bytes() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

}  // namespace nsPDFData
