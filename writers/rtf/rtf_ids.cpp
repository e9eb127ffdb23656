// The default source of shape and text-box ids: a small generator with a fixed seed, so that
// converting the same file twice writes the same document.
#include "writers/rtf/rtf_ids.h"

RandomRtfIdSource::RandomRtfIdSource() : generator_(kRtfIdSeed) {}

int RandomRtfIdSource::NextId() {
  return static_cast<int>(generator_() % static_cast<unsigned>(kMaxRtfShapeId + 1));
}

std::unique_ptr<RtfIdSource> MakeRandomRtfIdSource() {
  return std::make_unique<RandomRtfIdSource>();
}
