#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/node_arena.h"

using nsPDFData::NodeArena;

namespace {

// An object of N bytes that writes its number into a shared log when it dies and checks that its
// bytes were not overwritten by a neighbour.
template <std::size_t N>
class Logged {
 public:
  Logged(std::vector<int>* log, int number) : log_(log), number_(number) { bytes_.fill(Fill()); }
  ~Logged() {
    for (unsigned char b : bytes_) {
      if (b != Fill()) ADD_FAILURE() << "object " << number_ << " was overwritten";
    }
    log_->push_back(number_);
  }
  Logged(const Logged&) = delete;
  Logged& operator=(const Logged&) = delete;

 private:
  unsigned char Fill() const { return static_cast<unsigned char>(number_ * 7 + N); }
  std::vector<int>* log_;
  int number_;
  std::array<unsigned char, N> bytes_{};
};

struct Throwing {
  explicit Throwing(bool fail) {
    if (fail) throw std::runtime_error("construction failed");
  }
};

}  // namespace

// Objects of many sizes, among them one larger than any block, each aligned, intact until the end
// and destroyed once, in the order they were made.
TEST(NodeArena, KeepsObjectsOfAnySizeIntactAndDestroysThemInOrder) {
  std::vector<int> log;
  int made = 0;
  {
    NodeArena arena;
    for (int i = 0; i < 3000; ++i) {
      void* object = nullptr;
      switch (i % 4) {
        case 0: object = arena.Make<Logged<1>>(&log, made++); break;
        case 1: object = arena.Make<Logged<40>>(&log, made++); break;
        case 2: object = arena.Make<Logged<456>>(&log, made++); break;
        default:
          object = i == 1503 ? static_cast<void*>(arena.Make<Logged<3 << 20>>(&log, made++))
                             : static_cast<void*>(arena.Make<Logged<17>>(&log, made++));
      }
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
    }
    EXPECT_EQ(arena.size(), 3000u);
    EXPECT_TRUE(log.empty());
  }
  ASSERT_EQ(log.size(), 3000u);
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(log[i], i);
}

// A constructor that throws leaves nothing to destroy; the objects around it are destroyed.
TEST(NodeArena, AFailedConstructionIsNeverDestroyed) {
  std::vector<int> log;
  {
    NodeArena arena;
    arena.Make<Logged<8>>(&log, 0);
    EXPECT_THROW(arena.Make<Throwing>(true), std::runtime_error);
    arena.Make<Throwing>(false);
    arena.Make<Logged<8>>(&log, 1);
    EXPECT_EQ(arena.size(), 3u);
  }
  EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

TEST(NodeArena, AdoptedObjectsDieWithTheArena) {
  std::vector<int> log;
  {
    NodeArena arena;
    auto made = std::make_unique<Logged<24>>(&log, 5);
    Logged<24>* raw = made.get();
    EXPECT_EQ(arena.Adopt(std::move(made)), raw);
    EXPECT_EQ(arena.Adopt(std::unique_ptr<Logged<24>>()), nullptr);
    EXPECT_EQ(arena.size(), 1u);
  }
  EXPECT_EQ(log, (std::vector<int>{5}));
}
