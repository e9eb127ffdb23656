#pragma once
// The pictures already written into a package's working folder, found again by their bytes, so
// that a picture drawn on many pages (the same scanned page, a logo) is stored in the package
// once and every page refers to that one file.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "foundation/wstring.h"

// A picture's bytes with their hash, taken once for both looking the picture up and noting it.
struct PictureBytes {
  PictureBytes(const std::uint8_t* bytes, std::size_t count);
  const std::uint8_t* data;
  std::size_t size;
  std::uint64_t hash;
};

class PackagePictures {
 public:
  // The name the same bytes were stored under, or empty when the package holds no such picture.
  // A match of the bytes' hash is confirmed against the stored file.
  WString Find(const PictureBytes& picture) const;
  // Notes that the bytes are stored in the file `path`, known to the package as `name`.
  void Add(const PictureBytes& picture, const WString& name, const WString& path);
  void Clear() { stored_.clear(); }

 private:
  struct Stored {
    std::size_t size;
    WString name;
    WString path;
  };
  std::unordered_multimap<std::uint64_t, Stored> stored_;
};
