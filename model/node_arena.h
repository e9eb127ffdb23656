#pragma once
// The owner of a page's model objects. Every word, line, paragraph, block, drawing group, picture,
// floating item and table area of a page is made by the page's arena and lives until the arena
// (the page) dies; the page's lists and the containers' `words` and `children` only refer to
// them. A pass that takes an object out of the page just drops it from its list, so no pass frees
// anything, and an allocation that fails half-way through a pass leaves nothing unowned. Passes
// that make many short-lived copies give them an arena of their own that dies with the pass.
#include <cstddef>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace nsPDFData {

class CTextBase;

// A pointer to an object that an arena owns: whoever holds it only refers to the object.
template <class T>
using InArena = T*;

// The `words` and `children` of a container and the blocks of a page.
using NodeList = std::list<InArena<CTextBase>>;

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

class NodeArena {
 public:
  NodeArena() = default;
  ~NodeArena() = default;
  NodeArena(const NodeArena&) = delete;
  NodeArena& operator=(const NodeArena&) = delete;

  // A new object built from `args`, owned by the arena.
  template <class T, class... Args>
  InArena<T> Make(Args&&... args) {
    auto slot = std::make_unique<Held<T>>(std::forward<Args>(args)...);
    T* object = &slot->object;
    slots_.push_back(std::move(slot));
    return object;
  }

  // Takes over an object made elsewhere (a table an area built before the page took it); null
  // stays null.
  template <class T>
  InArena<T> Adopt(std::unique_ptr<T> object) {
    if (object == nullptr) return nullptr;
    auto slot = std::make_unique<Adopted<T>>(std::move(object));
    T* adopted = slot->object.get();
    slots_.push_back(std::move(slot));
    return adopted;
  }

  // The objects owned so far.
  std::size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    virtual ~Slot() = default;
  };
  template <class T>
  struct Held final : Slot {
    template <class... Args>
    explicit Held(Args&&... args) : object(std::forward<Args>(args)...) {}
    T object;
  };
  template <class T>
  struct Adopted final : Slot {
    explicit Adopted(std::unique_ptr<T> owned) : object(std::move(owned)) {}
    std::unique_ptr<T> object;
  };

  std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace nsPDFData
