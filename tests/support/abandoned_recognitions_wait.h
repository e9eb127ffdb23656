#pragma once
// Waits at the end of a test program until the recognitions its tests abandoned have ended.
// An abandoned recognition finishes on a thread of its own after its test has moved on; a
// process that ends while one still runs tears the recogniser's libraries down under it, and the
// leak checker's scan of the ending process does not survive a thread that busy. A program whose
// tests may abandon a recognition registers this once (AddGlobalTestEnvironment).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/ocr/stoppable_recogniser.h"

// The longest wait: an abandoned recognition ends within its own limits, which the tests keep to
// seconds; far longer under the sanitizers.
inline constexpr std::chrono::minutes kAbandonedRecognitionsWait{5};
// How often the count is looked at while waiting.
inline constexpr std::chrono::milliseconds kAbandonedRecognitionsPoll{20};

class AbandonedRecognitionsWait : public ::testing::Environment {
 public:
  void TearDown() override {
    const auto giveUp = std::chrono::steady_clock::now() + kAbandonedRecognitionsWait;
    while (AbandonedRecognitions() > 0 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(kAbandonedRecognitionsPoll);
    if (AbandonedRecognitions() > 0)
      std::fprintf(stderr, "note: %d abandoned recognitions still run as the tests end\n",
                   AbandonedRecognitions());
  }
};
