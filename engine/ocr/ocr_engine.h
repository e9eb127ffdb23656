#pragma once
// One recognition engine (Tesseract with Leptonica reading the picture). Its owner keeps it for
// the life of the thread that converts: loading a language's data costs a large share of a
// page's time, so the engine loads again only when the language changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ocr/ocr_reading.h"
#include "engine/ocr/ocr_words.h"
#include "model/output_profile.h"

namespace tesseract {
class TessBaseAPI;
}

// The data file that holds a language's model inside a data folder.
std::string OcrLanguageDataPath(const std::string& tessdataFolder, const std::string& language);

// How many threads the recogniser uses on the thread that calls Recognize.
enum class OcrThreading {
  kOneThread,     // the calling thread alone
  kRuntimeTeams,  // the parallel teams the recogniser's runtime chooses
};

class OcrEngine {
 public:
  explicit OcrEngine(OcrThreading threading = OcrThreading::kOneThread);
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // Loads `language` (a three-letter code) from `tessdataFolder` unless it is the language
  // loaded already. Nothing counts as loaded unless the result is kLoaded.
  OcrLoadResult Load(const std::string& tessdataFolder, const std::string& language);
  // Recognises the picture file (UTF-8 path) drawn at `pixelsPerPoint` pixels per point of the
  // page (the recogniser is told that resolution) and puts its words into the page.
  OcrPageReading Recognize(const std::string& picturePath, OcrResultForm form,
                           nsPDFData::CTextPage& page, float pixelsPerPoint = kOcrPixelsPerPoint);

 private:
  std::vector<OcrWordRecord> CollectWords();

  std::unique_ptr<tesseract::TessBaseAPI> api_;
  OcrThreading threading_;
  std::string loadedFolder_;
  std::string loadedLanguage_;  // empty: nothing loaded
};
