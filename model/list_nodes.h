#pragma once
// Memory for the nodes of the page model's lists. A page's lists hold tens of thousands of nodes
// of a few bytes each, made and freed one by one; taking each from the system allocator costs
// more than the list operation itself. A pool lays them one after another in blocks instead.
//
// Lists trade nodes freely (splice, move, swap), also between lists of different pools, so a node
// must not depend on the list that holds it: every node starts with a word naming its pool (or
// none, for a node taken from the system allocator), and the pool lives until its owner, every
// allocator that draws from it and every node it gave have let it go. All allocators therefore
// compare equal, and the standard lists may splice between any two of them.
#include <atomic>
#include <cstddef>
#include <new>

namespace nsPDFData {

// A counted store of list nodes. Nodes are never reused one by one: the pool frees its blocks
// when the last node, allocator and owner let it go. One thread at a time draws from it (as one
// thread at a time works on a page); nodes may be freed from any thread.
class ListNodePool {
 public:
  // A new pool, held once by the caller (to give back with Release); null when out of memory.
  static ListNodePool* New() noexcept;

  void Hold() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) Destroy();
  }

  // `bytes` aligned to `alignment` (at most kLargestAlignment), held by the pool until the
  // node is given back with Release(); null when no block can be had.
  void* Take(std::size_t bytes, std::size_t alignment) noexcept;

  // Nodes larger than this are taken from the system allocator: a pool block holds many of them.
  static constexpr std::size_t kLargestNode = 256;
  static constexpr std::size_t kLargestAlignment = alignof(std::max_align_t);

 private:
  struct Block;
  ListNodePool() = default;
  ~ListNodePool();
  void Destroy() noexcept;

  std::atomic<std::size_t> references_{1};
  Block* last_ = nullptr;  // the block being filled; it links to the ones before
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
};

// The allocator of the page model's lists: nodes from the pool it was made with, or from the
// system allocator when made without one (lists made outside any page).
template <class T>
class ListNodeAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::false_type;
  using propagate_on_container_swap = std::false_type;
  // Any allocator frees what any other gave: each node names its own pool.
  using is_always_equal = std::true_type;

  ListNodeAllocator() noexcept = default;
  explicit ListNodeAllocator(ListNodePool* pool) noexcept : pool_(pool) {
    if (pool_ != nullptr) pool_->Hold();
  }
  template <class U>
  ListNodeAllocator(
      const ListNodeAllocator<U>& other) noexcept  // NOLINT(google-explicit-constructor)
      : ListNodeAllocator(other.pool()) {}
  ListNodeAllocator(const ListNodeAllocator& other) noexcept : ListNodeAllocator(other.pool_) {}
  ListNodeAllocator& operator=(const ListNodeAllocator& other) noexcept {
    if (other.pool_ != nullptr) other.pool_->Hold();
    if (pool_ != nullptr) pool_->Release();
    pool_ = other.pool_;
    return *this;
  }
  ~ListNodeAllocator() {
    if (pool_ != nullptr) pool_->Release();
  }

  // A list copied from a page's list is the copier's own: it takes its nodes from the system
  // allocator rather than keeping the page's pool alive.
  ListNodeAllocator select_on_container_copy_construction() const noexcept { return {}; }

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= ListNodePool::kLargestAlignment, "over-aligned list node");
    const std::size_t bytes = kHeader + count * sizeof(T);
    void* block = nullptr;
    if (pool_ != nullptr && count == 1 && bytes <= ListNodePool::kLargestNode) {
      block = pool_->Take(bytes, kHeader);
      if (block != nullptr) pool_->Hold();
    }
    ListNodePool* from = block != nullptr ? pool_ : nullptr;
    if (block == nullptr) block = ::operator new(bytes);
    *static_cast<ListNodePool**>(block) = from;
    return reinterpret_cast<T*>(static_cast<std::byte*>(block) + kHeader);
  }

  void deallocate(T* node, std::size_t) noexcept {
    std::byte* block = reinterpret_cast<std::byte*>(node) - kHeader;
    if (ListNodePool* from = *reinterpret_cast<ListNodePool**>(block))
      from->Release();
    else
      ::operator delete(block);
  }

  ListNodePool* pool() const noexcept { return pool_; }

 private:
  // The word naming a node's pool, padded so that the node after it keeps its alignment.
  static constexpr std::size_t kHeader = alignof(T) > sizeof(ListNodePool*) ? alignof(T)
                                                                            : sizeof(ListNodePool*);

  ListNodePool* pool_ = nullptr;
};

template <class T, class U>
bool operator==(const ListNodeAllocator<T>&, const ListNodeAllocator<U>&) noexcept {
  return true;
}
template <class T, class U>
bool operator!=(const ListNodeAllocator<T>&, const ListNodeAllocator<U>&) noexcept {
  return false;
}

}  // namespace nsPDFData
