/*
 * Replaces the test program's global operator new and delete so that one chosen allocation can be
 * made to fail. The forms of new go through Allocate or AllocateAligned, which ask
 * NextAllocationFails before touching the heap; the throwing forms turn a null into
 * std::bad_alloc, the nothrow forms hand it on. The functions the tests call only set or read the
 * calling thread's plan.
 */
#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so the watchdog and the library's threads never see a failure meant for the
// converting thread.
struct AllocatorPlan {
  bool counting = false;
  long counted = 0;
  long failAt = 0;  // 0: fail none
  bool failed = false;
};
// Holds plain values with constant initialisers, so reaching it from inside operator new does not
// call operator new again.
thread_local AllocatorPlan plan;

// Counts one allocation; true when it is to fail.
bool NextAllocationFails() {
  if (!plan.counting) return false;
  ++plan.counted;
  // An exact match, not a threshold: with failAt 3 the third allocation fails and the fourth
  // succeeds. The count is at least 1 here, so 0 never matches.
  if (plan.counted != plan.failAt) return false;
  plan.failed = true;
  return true;
}

void* Allocate(std::size_t size) {
  if (NextAllocationFails()) return nullptr;
  // malloc(0) may return null, which the callers would take for a full memory.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (NextAllocationFails()) return nullptr;
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become (20 + 15) / 16 * 16 =
  // 32.
  const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
  return std::aligned_alloc(align, rounded);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  void* p = AllocateAligned(size, alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void FailAllocation(long n) { plan = {true, 0, n, false}; }
// Leaves counted and failed as they are, because the tests read them after the stop.
void StopFailingAllocations() { plan.counting = false; }
void StartCountingAllocations() { plan = {true, 0, 0, false}; }
long CountedAllocations() { return plan.counted; }
bool AnAllocationFailed() { return plan.failed; }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAlignedOrThrow(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateAlignedOrThrow(size, a);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}

// malloc and aligned_alloc memory both go back through std::free, so the size and alignment
// arguments of the other forms can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
