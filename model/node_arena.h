#pragma once
// The owner of a page's model objects. Every word, line, paragraph, block, drawing group, picture,
// floating item and table area of a page is made by the page's arena and lives until the arena
// (the page) dies; the page's lists and the containers' `words` and `children` only refer to
// them. A pass that takes an object out of the page just drops it from its list, so no pass frees
// anything, and an allocation that fails half-way through a pass leaves nothing unowned. Passes
// that make many short-lived copies give them an arena of their own that dies with the pass.
// The nodes of the lists in the arena's objects come from a pool the arena holds (see
// list_nodes.h), which lives on while any list anywhere holds one of its nodes.
#include <cstddef>
#include <list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/list_nodes.h"
#include "model/spare_arena_blocks.h"

namespace nsPDFData {

class CTextBase;

// A pointer to an object that an arena owns: whoever holds it only refers to the object.
template <class T>
using InArena = T*;

// The `words` and `children` of a container and the blocks of a page.
using NodeListAllocator = ListNodeAllocator<InArena<CTextBase>>;
using NodeList = std::list<InArena<CTextBase>, NodeListAllocator>;

// A member that refers to one object an arena owns. It reads like the pointer it holds (and
// gives it with get(), as an owning pointer would), but never frees anything.
template <class T>
class ArenaRef {
 public:
  ArenaRef() = default;
  ArenaRef(T* object) : object_(object) {}  // NOLINT(google-explicit-constructor)
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  operator T*() const { return object_; }  // NOLINT(google-explicit-constructor)

 private:
  T* object_ = nullptr;
};

// Objects are placed one after another in large blocks of memory rather than allocated one by
// one: a page of many thousands of glyphs makes hundreds of thousands of objects, and separate
// allocations would cost a header, a bookkeeping pointer and an allocator call each. Every object
// is preceded by a record of its size and how to destroy it; the arena destroys them in the order
// they were made. An arena given a store of spare blocks fills the store's blocks before it asks
// for fresh memory, and leaves its large blocks there when it dies.
class NodeArena {
 public:
  NodeArena() = default;
  explicit NodeArena(std::shared_ptr<SpareArenaBlocks> spareBlocks)
      : spareBlocks_(std::move(spareBlocks)) {}
  ~NodeArena();
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // A new object built from `args`, owned by the arena.
  template <class T, class... Args>
  InArena<T> Make(Args&&... args) {
    static_assert(alignof(T) <= kAlignment, "the arena aligns objects to kAlignment only");
    Record* record = Reserve(sizeof(T));
    T* object = nullptr;
    // An object with lists takes their nodes from the arena's pool.
    if constexpr (std::is_constructible_v<T, const NodeListAllocator&, Args&&...>)
      object = new (record + 1) T(Nodes(), std::forward<Args>(args)...);
    else
      object = new (record + 1) T(std::forward<Args>(args)...);
    // Only a finished object is destroyed: a constructor that threw leaves its record empty.
    record->destroy = [](void* made) { static_cast<T*>(made)->~T(); };
    ++count_;
    return object;
  }

  // Takes over an object made elsewhere (a table an area built before the page took it); null
  // stays null.
  template <class T>
  InArena<T> Adopt(std::unique_ptr<T> object) {
    if (object == nullptr) return nullptr;
    return Make<std::unique_ptr<T>>(std::move(object))->get();
  }

  // The objects owned so far.
  std::size_t size() const { return count_; }

  // An allocator of list nodes from the arena's pool (made on first use; without memory for
  // it, one that takes nodes from the system allocator).
  NodeListAllocator Nodes() {
    if (nodes_ == nullptr) nodes_ = ListNodePool::New();
    return NodeListAllocator(nodes_);
  }

 private:
  // What precedes every object in a block.
  struct alignas(16) Record {
    std::size_t size = 0;  // bytes from the end of this record to the next record
    void (*destroy)(void*) = nullptr;
  };
  static constexpr std::size_t kAlignment = alignof(Record);

  struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t used = 0;
    std::size_t capacity = 0;
  };

  // Room for a record and `size` bytes after it, in the last block or a new one.
  Record* Reserve(std::size_t size);
  // A new block with room for `needed` bytes: a spare one when there is one, else fresh memory.
  Block NewBlock(std::size_t needed);

  std::shared_ptr<SpareArenaBlocks> spareBlocks_;  // null: blocks are freed with the arena
  std::vector<Block> blocks_;
  std::size_t count_ = 0;
  ListNodePool* nodes_ = nullptr;  // held until the arena's objects are gone; null until asked
};

}  // namespace nsPDFData
