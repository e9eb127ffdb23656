// Book identifiers: random UUIDs from the kernel's random source.
#include "writers/epub/book_id.h"

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <random>

// Fills sixteen bytes from getrandom, or from std::random_device when that falls short, then sets
// the version and variant bits and prints the bytes as dashed hex.
std::string NewBookId() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Reached when getrandom failed or returned nothing before the array was full; all sixteen bytes
  // are then drawn again, including those already received.
  if (got < bytes.size()) {
    std::random_device device;
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(device());
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4: random
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // the RFC 4122 variant
  static const char kHex[] = "0123456789ABCDEF";
  std::string id;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 15];
  }
  return id;
}
