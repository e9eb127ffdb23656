/*
 * Turns a language index into its OCR code, and a code into its English name, through two tables
 * matched by position.
 */
#include "app/core/conversion_options.h"

#include <iterator>

namespace {

const char* const kOcrCodes[] = {"nld", "eng", "fra", "deu", "ita",
                                 "pol", "por", "rus", "spa", "swe"};
const char* const kOcrNames[] = {"Dutch",  "English",    "French",  "German",  "Italian",
                                 "Polish", "Portuguese", "Russian", "Spanish", "Swedish"};
// Compares lengths only: the order must be kept in step by hand, and index 1, the options'
// default, must stay "eng".
static_assert(std::size(kOcrCodes) == std::size(kOcrNames));

}  // namespace

const char* OcrLanguageCode(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kOcrCodes))) return "eng";
  return kOcrCodes[index];
}

std::string OcrLanguageName(const std::string& code) {
  for (std::size_t i = 0; i < std::size(kOcrCodes); ++i) {
    if (code == kOcrCodes[i]) return kOcrNames[i];
  }
  return code;
}
