#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "support/temp_dir.h"
#include "writers/common/package_pictures.h"

namespace {

std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + 7 * i);
  return bytes;
}

WString Store(const TempDir& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return Utf8ToWide((dir / name).string());
}

}  // namespace

// A picture is found again by its bytes alone, whatever its length (the hash reads whole words
// and then the bytes left over); one byte changed anywhere, or a stored file that no longer
// holds the bytes, finds nothing.
TEST(PackagePictures, FindsTheSameBytesAndNothingElse) {
  TempDir dir;
  for (std::size_t size : {1u, 7u, 8u, 9u, 64u, 1001u}) {
    PackagePictures pictures;
    const std::vector<std::uint8_t> bytes = Bytes(size, 3);
    const std::string file = "p" + std::to_string(size) + ".jpg";
    pictures.Add(PictureBytes(bytes.data(), bytes.size()), u"Images/" + Utf8ToWide(file),
                 Store(dir, file, bytes));
    EXPECT_EQ(pictures.Find(PictureBytes(bytes.data(), bytes.size())),
              u"Images/" + Utf8ToWide(file))
        << size;
    for (std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
      std::vector<std::uint8_t> other = bytes;
      other[at] ^= 0x40;
      EXPECT_EQ(pictures.Find(PictureBytes(other.data(), other.size())), u"")
          << size << " changed at " << at;
    }
    EXPECT_EQ(pictures.Find(PictureBytes(bytes.data(), size - 1)), u"") << size;
    Store(dir, file, Bytes(size, 4));  // the file changed under the package
    EXPECT_EQ(pictures.Find(PictureBytes(bytes.data(), bytes.size())), u"") << size;
  }
}
