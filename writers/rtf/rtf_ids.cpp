// The default source of shape and text-box ids: a small generator seeded from the system.
#include "writers/rtf/rtf_ids.h"

RandomRtfIdSource::RandomRtfIdSource() : generator_(std::random_device{}()) {}

int RandomRtfIdSource::NextId() {
  return static_cast<int>(generator_() % static_cast<unsigned>(kMaxRtfShapeId + 1));
}

std::unique_ptr<RtfIdSource> MakeRandomRtfIdSource() {
  return std::make_unique<RandomRtfIdSource>();
}
