// The recogniser's side of OCR: loading language data, handing it a page picture and walking its
// result word by word into OcrWordRecords, which ocr_words.cpp turns into the page model.
#include "engine/ocr/ocr_engine.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Pictures are read as a whole page of unknown layout, without orientation detection.
constexpr tesseract::PageSegMode kPageSegmentation = tesseract::PSM_AUTO;

// Leptonica's picture, destroyed with its scope.
struct PixHolder {
  explicit PixHolder(Pix* p) : pix(p) {}
  ~PixHolder() {
    if (pix != nullptr) pixDestroy(&pix);
  }
  PixHolder(const PixHolder&) = delete;
  PixHolder& operator=(const PixHolder&) = delete;
  Pix* pix;
};

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Points per inch: the recogniser takes resolutions in pixels per inch.
constexpr float kPointsPerInch = 72;

// The height of the line through (x1, y1) and (x2, y2) at `x`: a scanned page lies a little
// askew, and so do the baselines the recogniser fits to its text lines.
float BaselineAt(float x, int x1, int y1, int x2, int y2) {
  if (x2 == x1) return static_cast<float>(std::max(y1, y2));
  const float slope = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
  return static_cast<float>(y1) + slope * (x - static_cast<float>(x1));
}

}  // namespace

std::string OcrLanguageDataPath(const std::string& tessdataFolder, const std::string& language) {
  std::string path = tessdataFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + language + ".traineddata";
}

OcrEngine::OcrEngine(OcrThreading threading)
    : api_(std::make_unique<tesseract::TessBaseAPI>()), threading_(threading) {}

OcrEngine::~OcrEngine() {
  if (api_) api_->End();
}

OcrLoadResult OcrEngine::Load(const std::string& tessdataFolder, const std::string& language) {
  if (!loadedLanguage_.empty() && language == loadedLanguage_ && tessdataFolder == loadedFolder_)
    return OcrLoadResult::kLoaded;
  api_->End();
  loadedLanguage_.clear();
  loadedFolder_.clear();
  // A code is one name, never a path or the recogniser's "lang+lang" list.
  const bool plainCode = !language.empty() && language.find_first_of("/+.") == std::string::npos;
  if (!plainCode || !IsRegularFile(OcrLanguageDataPath(tessdataFolder, language)))
    return OcrLoadResult::kMissingLanguageData;
  if (api_->Init(tessdataFolder.c_str(), language.c_str(), tesseract::OEM_DEFAULT, nullptr, 0,
                 nullptr, nullptr, false) != 0) {
    return OcrLoadResult::kFailed;
  }
  if (api_->GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK)
    api_->SetPageSegMode(kPageSegmentation);
  loadedLanguage_ = language;
  loadedFolder_ = tessdataFolder;
  return OcrLoadResult::kLoaded;
}

OcrPageReading OcrEngine::Recognize(const std::string& picturePath, OcrResultForm form,
                                    nsPDFData::CTextPage& page, float pixelsPerPoint) {
  OcrPageReading reading;
  if (loadedLanguage_.empty()) return reading;
  reading.status = OcrPageStatus::kUnreadable;
  std::FILE* file = std::fopen(picturePath.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "Image file %s cannot be opened!\n", picturePath.c_str());
    return reading;
  }
  std::fclose(file);
  PixHolder picture(pixRead(picturePath.c_str()));
  if (picture.pix == nullptr) {
    reading.status = OcrPageStatus::kNoPicture;
    return reading;
  }
  // The recogniser's runtime starts a team of threads of its own choosing for every line; on a
  // conversion thread those teams spin against each other and the rest of the machine, and a
  // page took many times longer than on one thread. The runtime's nesting limit belongs to the
  // calling thread, so it is set here, where this recogniser works: other threads (a preview,
  // another job) keep theirs.
  omp_set_max_active_levels(threading_ == OcrThreading::kOneThread ? 0 : 1);
  api_->SetInputName(picturePath.c_str());
  api_->SetImage(picture.pix);
  // The picture file carries no trustworthy resolution: its real one decides how large the
  // recogniser's layout analysis takes the text to be (and the point sizes it reports).
  api_->SetSourceResolution(static_cast<int>(std::lround(pixelsPerPoint * kPointsPerInch)));
  const tesseract::PageSegMode mode = api_->GetPageSegMode();
  if (mode == tesseract::PSM_OSD_ONLY || mode == tesseract::PSM_AUTO_ONLY) {
    api_->Clear();
    reading.status = OcrPageStatus::kRecognised;
    return reading;  // layout analysis only: no words
  }
  if (api_->Recognize(nullptr) < 0) {
    api_->Clear();
    return reading;
  }
  std::vector<OcrWordRecord> words = CollectWords();
  DropStrayOcrWords(words);
  reading.status = OcrPageStatus::kRecognised;
  reading.words = static_cast<int>(words.size());
  if (!words.empty()) reading.meanConfidence = api_->MeanTextConf();
  api_->Clear();
  switch (form) {
    case OcrResultForm::kPositioned: CollectOcrLayout(words, page, pixelsPerPoint); break;
    case OcrResultForm::kTextOnly: CollectOcrText(words, page); break;
    case OcrResultForm::kParagraphs: CollectOcrParagraphs(words, page, pixelsPerPoint); break;
  }
  return reading;
}

std::vector<OcrWordRecord> OcrEngine::CollectWords() {
  std::vector<OcrWordRecord> words;
  std::unique_ptr<tesseract::ResultIterator> it(api_->GetIterator());
  if (!it || it->Empty(tesseract::RIL_WORD)) return words;
  using tesseract::RIL_BLOCK;
  using tesseract::RIL_PARA;
  using tesseract::RIL_SYMBOL;
  using tesseract::RIL_TEXTLINE;
  using tesseract::RIL_WORD;
  do {
    OcrWordRecord record;
    record.blockStart = it->IsAtBeginningOf(RIL_BLOCK);
    record.paragraphStart = it->IsAtBeginningOf(RIL_PARA);
    record.lineStart = it->IsAtBeginningOf(RIL_TEXTLINE);
    record.lineEnd = it->IsAtFinalElement(RIL_TEXTLINE, RIL_WORD);
    record.paragraphEnd = it->IsAtFinalElement(RIL_PARA, RIL_WORD);
    record.blockEnd = it->IsAtFinalElement(RIL_BLOCK, RIL_WORD);
    it->BoundingBox(RIL_WORD, &record.left, &record.top, &record.right, &record.bottom);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (it->Baseline(RIL_TEXTLINE, &x1, &y1, &x2, &y2))
      record.baseline =
          BaselineAt(0.5f * static_cast<float>(record.left + record.right), x1, y1, x2, y2);
    bool bold = false, italic = false, underlined = false, monospace = false, serif = false,
         smallcaps = false;
    int fontId = 0;
    const char* font = it->WordFontAttributes(&bold, &italic, &underlined, &monospace, &serif,
                                              &smallcaps, &record.pointSize, &fontId);
    if (font != nullptr) record.fontName = font;
    record.italic = italic;
    record.confidence = it->Confidence(RIL_WORD);
    std::unique_ptr<char[]> text(it->GetUTF8Text(RIL_WORD));
    if (text) record.text = text.get();
    words.push_back(std::move(record));
  } while (it->Next(RIL_WORD));
  return words;
}
