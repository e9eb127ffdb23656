// The blocks of a list-node pool: they double in size from a few kilobytes (a page of a few
// lines stays small) up to a size at which one more allocation per block no longer counts, and
// are freed together when the pool dies.
#include "model/list_nodes.h"

#include <algorithm>
#include <cstdint>

namespace nsPDFData {

namespace {

// The first block's bytes: room for a hundred nodes, what a page of a few lines makes.
constexpr std::size_t kFirstBlockBytes = 4096;
// Blocks double up to this size: a page of many words then takes a block every few thousand
// nodes.
constexpr std::size_t kLargestBlockBytes = 64 << 10;

}  // namespace

struct ListNodePool::Block {
  Block* previous = nullptr;
  std::size_t bytes = 0;  // of the whole block, this header included
};

ListNodePool* ListNodePool::New() noexcept { return new (std::nothrow) ListNodePool; }

void ListNodePool::Destroy() noexcept { delete this; }

ListNodePool::~ListNodePool() {
  while (last_ != nullptr) {
    Block* previous = last_->previous;
    ::operator delete(last_);
    last_ = previous;
  }
}

void* ListNodePool::Take(std::size_t bytes, std::size_t alignment) noexcept {
  const auto at = reinterpret_cast<std::uintptr_t>(next_);
  std::byte* start = next_ + ((alignment - at % alignment) % alignment);
  if (next_ == nullptr || start + bytes > end_) {
    const std::size_t grown =
        last_ == nullptr ? kFirstBlockBytes : std::min(last_->bytes * 2, kLargestBlockBytes);
    // The pool's blocks start on the system allocator's alignment; the header keeps it.
    static_assert(sizeof(Block) % kLargestAlignment == 0);
    void* memory = ::operator new(grown, std::nothrow);
    if (memory == nullptr) return nullptr;
    last_ = new (memory) Block{last_, grown};
    next_ = static_cast<std::byte*>(memory) + sizeof(Block);
    end_ = static_cast<std::byte*>(memory) + grown;
    start = next_;
  }
  next_ = start + bytes;
  return start;
}

}  // namespace nsPDFData
