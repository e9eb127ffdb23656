// Pictures of a package found by a hash of their bytes, each match confirmed against the file
// already written, so two different pictures are never taken for one. The hash is FNV-1a taken
// over eight bytes at a time, once per picture: a byte at a time, and once for looking a picture
// up and again for noting it, made it a noticeable part of writing a book of many pictures.
#include "writers/common/package_pictures.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/paths.h"

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t HashOf(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = kFnvOffset;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, data + i, sizeof word);
    hash ^= word;
    hash *= kFnvPrime;
    hash ^= hash >> 32;  // the high bits of a product reach the low ones only this way
  }
  for (; i < size; ++i) {
    hash ^= data[i];
    hash *= kFnvPrime;
  }
  return hash ^ size;
}

// True when the file at `path` holds exactly these bytes.
bool FileHolds(const WString& path, const std::uint8_t* data, std::size_t size) {
  std::string native;
  if (!NativePath(path, native)) return false;
  std::FILE* file = std::fopen(native.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<std::uint8_t> bytes(size + 1);
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return read == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0);
}

}  // namespace

PictureBytes::PictureBytes(const std::uint8_t* bytes, std::size_t count)
    : data(bytes), size(bytes != nullptr ? count : 0), hash(size > 0 ? HashOf(bytes, size) : 0) {}

WString PackagePictures::Find(const PictureBytes& picture) const {
  if (picture.size == 0) return WString();
  const auto [first, last] = stored_.equal_range(picture.hash);
  for (auto it = first; it != last; ++it) {
    if (it->second.size == picture.size && FileHolds(it->second.path, picture.data, picture.size))
      return it->second.name;
  }
  return WString();
}

void PackagePictures::Add(const PictureBytes& picture, const WString& name, const WString& path) {
  if (picture.size == 0) return;
  stored_.emplace(picture.hash, Stored{picture.size, name, path});
}
