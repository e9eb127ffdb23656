#pragma once
// One recognition engine: the recogniser (from its module, loaded with the first language) and
// the grouping of its words into the page. Its owner keeps it for the life of the thread that
// converts: loading a language's data costs a large share of a page's time, so the engine loads
// again only when the language changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ocr/ocr_reading.h"
#include "engine/ocr/ocr_words.h"
#include "engine/ocr/recogniser.h"
#include "model/output_profile.h"

// The data file that holds a language's model inside a data folder.
std::string OcrLanguageDataPath(const std::string& tessdataFolder, const std::string& language);

// Puts a recognition's words into the page in `form` (boxes from pixels at `pixelsPerPoint`) and
// says how the page was read. The words are the recognition's no longer.
OcrPageReading PlaceOcrRecognition(OcrRecognition& recognition, OcrResultForm form,
                                   nsPDFData::CTextPage& page, float pixelsPerPoint);

class OcrEngine {
 public:
  explicit OcrEngine(OcrThreading threading = OcrThreading::kOneThread);
  // An engine over the given recogniser instead of one from the module.
  OcrEngine(std::unique_ptr<OcrRecogniser> recogniser, OcrThreading threading);
  ~OcrEngine();
  OcrEngine(const OcrEngine&) = delete;
  OcrEngine& operator=(const OcrEngine&) = delete;

  // Loads `language` (a three-letter code) from `tessdataFolder` unless it is the language
  // loaded already. Nothing counts as loaded unless the result is kLoaded; kFailed also when the
  // recogniser's module cannot be loaded (the reason is printed as "error: ...").
  OcrLoadResult Load(const std::string& tessdataFolder, const std::string& language);
  // Recognises the picture file (UTF-8 path) drawn at `pixelsPerPoint` pixels per point of the
  // page (the recogniser is told that resolution) within `bounds`, and puts its words into the
  // page.
  OcrPageReading Recognize(const std::string& picturePath, OcrResultForm form,
                           nsPDFData::CTextPage& page, float pixelsPerPoint = kOcrPixelsPerPoint,
                           const OcrBounds& bounds = {});

 private:
  std::unique_ptr<OcrRecogniser> recogniser_;  // null until a language is first loaded
  OcrThreading threading_;
  std::string loadedFolder_;
  std::string loadedLanguage_;  // empty: nothing loaded
};
