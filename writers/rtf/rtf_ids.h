#pragma once
// Where the shape ids ("\shplid") and text-box ids ("lTxid") come from. Readers need no
// particular values, only numbers from 0 to 65534; tests give a source of their own so that the
// expected text stays fixed.
#include <memory>
#include <random>

class RtfIdSource {
 public:
  virtual ~RtfIdSource() = default;
  // A number from 0 to kMaxRtfShapeId.
  virtual int NextId() = 0;
};

constexpr int kMaxRtfShapeId = 65534;

// The seed of every writer's ids: a fixed one, so that a document's ids do not change from one
// conversion to the next.
constexpr unsigned kRtfIdSeed = 1;

// Pseudo-random ids from a generator of the writer's own, seeded alike for every writer.
class RandomRtfIdSource final : public RtfIdSource {
 public:
  RandomRtfIdSource();
  int NextId() override;

 private:
  std::minstd_rand generator_;
};

std::unique_ptr<RtfIdSource> MakeRandomRtfIdSource();
