#pragma once
// A PDF whose pages' content is damaged in the ways a file is met with: a compressed content
// stream that breaks off part way, content named but missing, a form that breaks off; beside
// pages that are sound though the PDF library warns about them. Each page's first line says
// which it is.
#include <filesystem>
#include <string>

// The pages, 1-based, as WriteDamagedContentPdf writes them.
enum DamagedContentPage : int {
  kSoundContentPage = 1,    // one line of text
  kContentBreaksOffPage,    // 300 lines of text, the compressed stream damaged after some 80
  kContentMissingPage,      // names a content object the file does not hold
  kContentPartMissingPage,  // a content array: a sound part, then a missing one
  kFormBreaksOffPage,       // a line of its own, then a form whose stream breaks off
  kWarnedButSoundPage,      // text in a font whose object is missing: the library warns
  kChecksumMissingPage,     // compressed content whole but for its closing checksum
  kNoContentPage,           // names no content at all
  kDamagedContentPages = kNoContentPage,
};

// Text drawn by the damaged stream's lines: "Line N reads on" for N = 0..299.
inline constexpr int kBrokenStreamLines = 300;

void WriteDamagedContentPdf(const std::filesystem::path& path);
