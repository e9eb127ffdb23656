// The numbers behind the download deadlines. The slowest line served is well below any mobile
// data connection still in use, so nobody with a working line is cut off; the stall floor is
// far below that line and far above a server that trickles bytes to hold the connection open.
#include "update/download_limits.h"

#include <algorithm>

namespace {

// Connecting, the TLS handshake, redirects and the server's first answer on a poor line.
constexpr std::chrono::seconds kConnectAllowance{60};
// 64 kbit/s: slower than the slowest mobile data service that still carries downloads, so a
// real slow line finishes well inside the deadline.
constexpr std::int64_t kSlowestLineBytesPerSecond = 8 * 1024;
// 1 KiB/s averaged over a minute: a working line, however poor, stays above it; a stalled
// transfer or a server trickling a few bytes a second falls below it and is given up.
constexpr std::int64_t kStallBytesPerSecond = 1024;
constexpr std::chrono::seconds kStallWindow{60};

}  // namespace

DownloadLimits SmallFileLimits(std::chrono::milliseconds deadline) {
  return {deadline, kStallBytesPerSecond, kStallWindow};
}

DownloadLimits SizedFileLimits(std::int64_t announcedBytes) {
  const std::int64_t transferSeconds =
      std::max<std::int64_t>(announcedBytes, 0) / kSlowestLineBytesPerSecond + 1;
  return {kConnectAllowance + std::chrono::seconds(transferSeconds), kStallBytesPerSecond,
          kStallWindow};
}
