// The engine's side of OCR: which language data may be loaded, handing the recogniser a page
// picture, and putting the words it reports into the page (ocr_words.cpp groups them).
#include "engine/ocr/ocr_engine.h"

#include <sys/stat.h>
#include <cmath>
#include <cstdio>

#include "engine/ocr/recogniser_module.h"

namespace {

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Points per inch: the recogniser takes resolutions in pixels per inch.
constexpr float kPointsPerInch = 72;

}  // namespace

std::string OcrLanguageDataPath(const std::string& tessdataFolder, const std::string& language) {
  std::string path = tessdataFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + language + ".traineddata";
}

OcrEngine::OcrEngine(OcrThreading threading) : threading_(threading) {}

OcrEngine::OcrEngine(std::unique_ptr<OcrRecogniser> recogniser, OcrThreading threading)
    : recogniser_(std::move(recogniser)), threading_(threading) {}

OcrEngine::~OcrEngine() = default;

OcrLoadResult OcrEngine::Load(const std::string& tessdataFolder, const std::string& language) {
  if (!loadedLanguage_.empty() && language == loadedLanguage_ && tessdataFolder == loadedFolder_)
    return OcrLoadResult::kLoaded;
  loadedLanguage_.clear();
  loadedFolder_.clear();
  // A code is one name, never a path or the recogniser's "lang+lang" list.
  const bool plainCode = !language.empty() && language.find_first_of("/+.") == std::string::npos;
  if (!plainCode || !IsRegularFile(OcrLanguageDataPath(tessdataFolder, language))) {
    recogniser_.reset();  // the language it had goes now, not at the next load
    return OcrLoadResult::kMissingLanguageData;
  }
  if (!recogniser_) {
    std::string error;
    recogniser_ = NewStoppableOcrRecogniser(error);
    if (!recogniser_) {
      std::fprintf(stderr, "error: cannot load the recogniser: %s\n", error.c_str());
      return OcrLoadResult::kFailed;
    }
  }
  if (!recogniser_->Start(tessdataFolder, language)) return OcrLoadResult::kFailed;
  loadedLanguage_ = language;
  loadedFolder_ = tessdataFolder;
  return OcrLoadResult::kLoaded;
}

OcrPageReading OcrEngine::Recognize(const std::string& picturePath, OcrResultForm form,
                                    nsPDFData::CTextPage& page, float pixelsPerPoint,
                                    const OcrBounds& bounds) {
  if (loadedLanguage_.empty()) return {};
  OcrRecognition recognition = recogniser_->Recognise(
      picturePath, static_cast<int>(std::lround(pixelsPerPoint * kPointsPerInch)), threading_,
      bounds);
  return PlaceOcrRecognition(recognition, form, page, pixelsPerPoint);
}

OcrPageReading PlaceOcrRecognition(OcrRecognition& recognition, OcrResultForm form,
                                   nsPDFData::CTextPage& page, float pixelsPerPoint) {
  OcrPageReading reading;
  reading.status = recognition.status;
  reading.quarterTurns = recognition.quarterTurns;
  reading.straightenedDegrees = recognition.straightenedDegrees;
  if (recognition.status != OcrPageStatus::kRecognised || recognition.layoutOnly) return reading;
  std::vector<OcrWordRecord>& words = recognition.words;
  DropStrayOcrWords(words);
  reading.words = static_cast<int>(words.size());
  reading.meanConfidence = recognition.meanConfidence;
  switch (form) {
    case OcrResultForm::kPositioned: CollectOcrLayout(words, page, pixelsPerPoint); break;
    case OcrResultForm::kTextOnly: CollectOcrText(words, page); break;
    case OcrResultForm::kParagraphs: CollectOcrParagraphs(words, page, pixelsPerPoint); break;
  }
  return reading;
}
