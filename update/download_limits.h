#pragma once
// How long a download may take. Every request has an overall deadline, so a server that sends a
// byte now and then cannot hold a download, and the dialog waiting for it, for ever; and a floor
// on the speed ends a stalled transfer long before its deadline. A file of known size (the
// installer and the advert, whose sizes the signed description announces) gets a deadline in
// proportion to that size, reckoned at the speed of a slow but working line.
#include <chrono>
#include <cstdint>

struct DownloadLimits {
  // The whole request, connecting and redirects included.
  std::chrono::milliseconds deadline{0};
  // A transfer slower than this on average over `lowSpeedWindow` is given up as stalled.
  std::int64_t lowSpeedBytesPerSecond = 0;
  std::chrono::seconds lowSpeedWindow{0};
};

// The update description and its signature: a few kilobytes, which any line brings in seconds.
inline constexpr std::chrono::milliseconds kDescriptionDeadline{std::chrono::seconds(30)};

// The limits of a small file (the description and its signature) with the given deadline.
DownloadLimits SmallFileLimits(std::chrono::milliseconds deadline = kDescriptionDeadline);

// The limits of a file whose signed size is `announcedBytes`: time to connect plus the time the
// file takes on the slowest line still served.
DownloadLimits SizedFileLimits(std::int64_t announcedBytes);
