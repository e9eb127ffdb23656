#pragma once
// One recognition engine (Tesseract with Leptonica reading the picture). Its owner keeps it for
// the life of the thread that converts: loading a language's data costs a large share of a
// page's time, so the engine loads again only when the language changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ocr/ocr_words.h"
#include "model/output_profile.h"

namespace tesseract {
class TessBaseAPI;
}

class OcrEngine {
 public:
  OcrEngine();
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // Loads `language` (a three-letter code) from `tessdataFolder` unless it is the language
  // loaded already. False when the data cannot be loaded; nothing is then counted as loaded.
  bool Load(const std::string& tessdataFolder, const std::string& language);
  // Recognises the picture file (UTF-8 path, `pixelsPerPoint` of the page) and puts its words
  // into the page. False when the file cannot be opened or recognition fails; a file that opens
  // but is no picture gives true and no words.
  bool Recognize(const std::string& picturePath, OcrResultForm form, nsPDFData::CTextPage& page,
                 float pixelsPerPoint = kOcrPixelsPerPoint);

 private:
  std::vector<OcrWordRecord> CollectWords();

  std::unique_ptr<tesseract::TessBaseAPI> api_;
  std::string loadedFolder_;
  std::string loadedLanguage_;  // empty: nothing loaded
};
