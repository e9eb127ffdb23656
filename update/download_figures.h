#pragma once
// What the installer panel shows of a running download: the percentage, the speed in kilobytes
// a second and the remaining time, or, while the speed or the length is not known, the
// "Unknown" form with the received and total kilobytes.
#include <cstdint>
#include <optional>

struct ProgressFigures {
  std::optional<int> percent;                 // only when the length is known and bytes came
  std::int64_t speedKb = 0;                   // speed / 1024, taken up to the next integer
  std::optional<std::int64_t> remainingSecs;  // only with a known length and a speed
  std::int64_t receivedKb = 0;                // received / 1024, taken up to the next integer
  std::int64_t totalKb = 0;                   // length / 1024 up; the received figure when unknown
};

// `received` counts the bytes of this transfer and `length` its Content-Length (-1 unknown).
ProgressFigures ComputeProgressFigures(std::int64_t received, std::int64_t length,
                                       std::int64_t bytesPerSecond);
