#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/node_arena.h"

using nsPDFData::NodeArena;
using nsPDFData::SpareArenaBlocks;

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

namespace {

// Fills an arena with objects of 40 bytes until it holds more than `bytes` bytes of them.
void FillArena(NodeArena& arena, std::vector<int>* log, int firstNumber, std::size_t bytes) {
  for (int n = firstNumber; static_cast<std::size_t>(n - firstNumber) * 40 < bytes; ++n) {
    arena.Make<Logged<40>>(log, n);
  }
}

}  // namespace

// An arena that takes the blocks an earlier arena left destroys only its own objects (the old
// records in the block are not walked again), and its objects are intact until it dies.
TEST(NodeArena, AReusedBlockHoldsOnlyTheNewArenasObjects) {
  auto spares = std::make_shared<SpareArenaBlocks>();
  std::vector<int> log;
  {
    NodeArena first(spares);
    FillArena(first, &log, 0, 6 << 20);
  }
  const std::size_t firstCount = log.size();
  ASSERT_GT(spares->size(), 0u);
  const std::size_t kept = spares->size();
  const std::size_t keptBytes = spares->bytes();
  log.clear();
  {
    NodeArena second(spares);
    second.Make<Logged<40>>(&log, 1000000);
    EXPECT_EQ(spares->size(), kept - 1);  // its first block is a spare one
    FillArena(second, &log, 1000001, 1 << 20);
  }
  ASSERT_GT(firstCount, 0u);
  ASSERT_FALSE(log.empty());
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], 1000000 + static_cast<int>(i));
  EXPECT_EQ(spares->size(), kept);
  EXPECT_EQ(spares->bytes(), keptBytes);
}

// However many arenas die at once, the store keeps no more than its bound; an object larger than
// any block leaves nothing behind; an arena without a store keeps nothing.
TEST(NodeArena, SpareBlocksKeptAreBounded) {
  auto spares = std::make_shared<SpareArenaBlocks>();
  std::vector<int> log;
  {
    std::vector<std::unique_ptr<NodeArena>> arenas;
    for (int i = 0; i < 6; ++i) {
      arenas.push_back(std::make_unique<NodeArena>(spares));
      FillArena(*arenas.back(), &log, 0, 3 << 20);
    }
  }
  EXPECT_GT(spares->size(), 0u);
  EXPECT_LE(spares->size(), SpareArenaBlocks::kMaxKeptBlocks);
  EXPECT_GT(spares->bytes(), SpareArenaBlocks::kMaxKeptBytes / 2);
  EXPECT_LE(spares->bytes(), SpareArenaBlocks::kMaxKeptBytes);

  auto fresh = std::make_shared<SpareArenaBlocks>();
  {
    NodeArena arena(fresh);
    arena.Make<Logged<3 << 20>>(&log, 0);
  }
  EXPECT_EQ(fresh->size(), 0u);
}

// Pages are made on one thread and may die on another: arenas sharing a store on several threads
// each see only their own objects.
TEST(NodeArena, ArenasOnSeveralThreadsShareOneStore) {
  auto spares = std::make_shared<SpareArenaBlocks>();
  auto work = [&spares](int thread) {
    for (int round = 0; round < 4; ++round) {
      std::vector<int> log;
      {
        NodeArena arena(spares);
        FillArena(arena, &log, thread * 1000000, 3 << 20);
      }
      for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i], thread * 1000000 + static_cast<int>(i));
      }
    }
  };
  std::thread other(work, 1);
  work(2);
  other.join();
  EXPECT_LE(spares->bytes(), SpareArenaBlocks::kMaxKeptBytes);
}

// A page's lists trade nodes with lists of other arenas and with lists made outside any arena;
// every node must stay valid whichever arena dies first, and every list keeps working after the
// arena its nodes came from is gone.
TEST(NodeArena, ListNodesOutliveTheArenaThatMadeThem) {
  using nsPDFData::CTextBase;
  using nsPDFData::NodeList;
  std::vector<CTextBase*> made;
  for (int i = 0; i < 500; ++i)
    made.push_back(reinterpret_cast<CTextBase*>(std::uintptr_t(8 * (i + 1))));
  const std::vector<CTextBase*> firstHalf(made.begin(), made.begin() + 250);

  auto keeper = std::make_unique<NodeArena>();
  NodeList* kept = keeper->Make<NodeList>(keeper->Nodes());
  NodeList loose;  // made outside any arena
  {
    NodeArena passing;
    NodeList* fromPass = passing.Make<NodeList>(passing.Nodes());
    for (CTextBase* object : made) fromPass->push_back(object);
    NodeList moved = std::move(*fromPass);  // takes the pass's pool along
    kept->splice(kept->end(), moved, moved.begin(), std::next(moved.begin(), 250));
    loose.swap(moved);
    loose.push_back(nullptr);  // drawn from the pass's pool, which the list still holds
  }
  EXPECT_EQ(std::vector<CTextBase*>(kept->begin(), kept->end()), firstHalf);
  ASSERT_EQ(loose.size(), 251u);
  EXPECT_EQ(loose.back(), nullptr);
  loose.pop_back();
  // The keeper dies with nodes of its own in the loose list: they go on living there.
  kept->splice(kept->end(), loose);
  loose.splice(loose.end(), *kept);
  kept->push_back(made.front());
  keeper.reset();
  EXPECT_EQ(std::vector<CTextBase*>(loose.begin(), loose.end()), made);
  NodeList copy = loose;  // a copy takes nodes of its own
  loose.clear();
  EXPECT_EQ(std::vector<CTextBase*>(copy.begin(), copy.end()), made);
}
