/*
 * Maps format codes to display names and extensions through fixed switches, and command-line words
 * back to codes through a small table. The functions share no state, and unknown input gives an
 * empty result or false.
 */
#include "app/core/format_names.h"

WString GetFormatName(int format) {
  switch (format) {
    case kFormatDocx: return u"docx";
    case kFormatPptx: return u"pptx";
    case kFormatXlsx: return u"xlsx";
    case kFormatCsv: return u"csv";
    case kFormatTxt: return u"txt";
    case kFormatEpub: return u"epub";
    // The command-line word for this format is "jpeg", so this name does not go back through
    // FormatFromWord.
    case kFormatJpeg: return u"image";
    case kFormatRtf: return u"rtf";
    case kFormatDoc: return u"doc";
    default: return {};
  }
}

WString GetOutputExtension(int format) {
  switch (format) {
    case kFormatDocx: return u".docx";
    case kFormatPptx: return u".pptx";
    case kFormatXlsx: return u".xlsx";
    case kFormatTxt: return u".txt";
    case kFormatEpub: return u".epub";
    case kFormatRtf: return u".rtf";
    case kFormatDoc: return u".doc";
    // CSV and JPEG pictures end here along with unknown codes; IsFolderOutput tells them apart.
    default: return {};
  }
}

bool IsFolderOutput(int format) { return format == kFormatCsv || format == kFormatJpeg; }

std::optional<OutputFormat> FormatFromWord(std::string_view word) {
  struct Pair {
    std::string_view word;
    OutputFormat format;
  };
  static constexpr Pair kWords[] = {
      {"docx", kFormatDocx}, {"doc", kFormatDoc},   {"rtf", kFormatRtf},
      {"pptx", kFormatPptx}, {"xlsx", kFormatXlsx}, {"csv", kFormatCsv},
      {"epub", kFormatEpub}, {"txt", kFormatTxt},   {"jpeg", kFormatJpeg},
  };
  for (const Pair& pair : kWords) {
    // The match is whole and case-sensitive: "DOCX" finds nothing.
    if (pair.word == word) return pair.format;
  }
  return std::nullopt;
}
