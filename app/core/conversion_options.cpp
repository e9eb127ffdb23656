#include "app/core/conversion_options.h"

#include <iterator>

const char* OcrLanguageCode(int index) {
  static const char* const kCodes[] = {"nld", "eng", "fra", "deu", "ita",
                                       "pol", "por", "rus", "spa", "swe"};
  if (index < 0 || index >= static_cast<int>(std::size(kCodes))) return "eng";
  return kCodes[index];
}
