// The recogniser's module: Tesseract with Leptonica reading the picture, walked word by word into
// OcrWordRecords. Built as a shared module of its own and loaded only when a job first recognises
// a page (see recogniser.h); it uses nothing of the engine but the plain types it reports in.
#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/ocr/recogniser.h"

namespace {

// Pictures are read as a whole page of unknown layout; their orientation is found beforehand by
// a recogniser of its own (see UprightQuarterTurns).
constexpr tesseract::PageSegMode kPageSegmentation = tesseract::PSM_AUTO;
// The data of orientation detection, in the same data folder as the languages.
constexpr char kOrientationData[] = "osd";
// A page is turned only when orientation detection is at least this sure of its turn (its own
// scale: about 15 is reasonably sure, a page of text reads 30 and more); a page turned wrongly
// reads as noise, so an unsure page is read as it lies.
constexpr float kMinTurnConfidence = 7;
// A scanned page lies a little askew. The recogniser's layout analysis follows a skew of a
// degree or so, but from about two degrees on it takes runs of lines for pictures and reads a
// fraction of the words (a page of prose askew by three degrees: 35 words of 262). A page askew
// by at least this many degrees is turned straight before it is read; below, turning would only
// soften the print.
constexpr float kMinStraightenedDegrees = 0.5f;
// Skews are looked for up to this many degrees either way: a sheet laid on the glass by hand
// lies up to ten degrees or so askew (the library's own default looks up to seven).
constexpr float kSkewSweepDegrees = 15;
// Leptonica's own choices for the rest of the search (0): reductions, steps and threshold.
constexpr int kSkewLibraryDefault = 0;
// A picture with more separate specks than this per square inch, once the recogniser has made it
// black and white, is noise rather than text: the densest legible print (5-point type, close set)
// makes under 500, a page of random speckle from 5000 up. The recogniser's layout analysis, which
// nothing can interrupt, runs for many minutes on such a picture, so it is given up before.
constexpr double kMostSpecksPerSquareInch = 1500;
// The density is judged in squares of this side (inches). Speckle covers a scanned page from edge
// to edge; a halftone photograph or a dark picture is as dense, but only over part of the page,
// beside margins and text, and such a page must still be read.
constexpr int kNoiseSquareInches = 1;
// A page is noise only when at least this share of its squares is as dense as noise.
constexpr double kNoisySquareShare = 0.9;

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

// The height of the line through (x1, y1) and (x2, y2) at `x`: a scanned page lies a little
// askew, and so do the baselines the recogniser fits to its text lines.
float BaselineAt(float x, int x1, int y1, int x2, int y2) {
  if (x2 == x1) return static_cast<float>(std::max(y1, y2));
  const float slope = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
  return static_cast<float>(y1) + slope * (x - static_cast<float>(x1));
}

// One word where the iterator stands, with where it stands in the recogniser's layout.
OcrWordRecord WordAt(tesseract::ResultIterator& it) {
  using tesseract::RIL_BLOCK;
  using tesseract::RIL_PARA;
  using tesseract::RIL_TEXTLINE;
  using tesseract::RIL_WORD;
  OcrWordRecord record;
  record.blockStart = it.IsAtBeginningOf(RIL_BLOCK);
  record.paragraphStart = it.IsAtBeginningOf(RIL_PARA);
  record.lineStart = it.IsAtBeginningOf(RIL_TEXTLINE);
  record.lineEnd = it.IsAtFinalElement(RIL_TEXTLINE, RIL_WORD);
  record.paragraphEnd = it.IsAtFinalElement(RIL_PARA, RIL_WORD);
  record.blockEnd = it.IsAtFinalElement(RIL_BLOCK, RIL_WORD);
  it.BoundingBox(RIL_WORD, &record.left, &record.top, &record.right, &record.bottom);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (it.Baseline(RIL_TEXTLINE, &x1, &y1, &x2, &y2))
    record.baseline =
        BaselineAt(0.5f * static_cast<float>(record.left + record.right), x1, y1, x2, y2);
  bool bold = false, italic = false, underlined = false, monospace = false, serif = false,
       smallcaps = false;
  int fontId = 0;
  const char* font = it.WordFontAttributes(&bold, &italic, &underlined, &monospace, &serif,
                                           &smallcaps, &record.pointSize, &fontId);
  if (font != nullptr) record.fontName = font;
  record.italic = italic;
  record.confidence = it.Confidence(RIL_WORD);
  std::unique_ptr<char[]> text(it.GetUTF8Text(RIL_WORD));
  if (text) record.text = text.get();
  return record;
}

// The recogniser's monitor asks this between words; true ends the recognition.
bool StopRaised(void* signal, int /*words*/) {
  return signal != nullptr && static_cast<const OcrStopSignal*>(signal)->Raised();
}

// The recogniser's progress monitor for one recognition within `bounds`.
void ArmMonitor(tesseract::ETEXT_DESC& monitor, const OcrBounds& bounds) {
  if (bounds.stop != nullptr) {
    monitor.cancel = &StopRaised;
    monitor.cancel_this = const_cast<OcrStopSignal*>(bounds.stop);
  }
  if (bounds.timeLimit.count() > 0) {
    monitor.set_deadline_msecs(static_cast<int32_t>(
        std::min<std::chrono::milliseconds::rep>(bounds.timeLimit.count(), INT32_MAX)));
  }
}

// Why a recognition that reported failure ended: its bounds, or the recogniser itself.
OcrPageStatus FailureStatus(tesseract::ETEXT_DESC& monitor, const OcrBounds& bounds) {
  if (bounds.stop != nullptr && bounds.stop->Raised()) return OcrPageStatus::kStopped;
  if (bounds.timeLimit.count() > 0 && monitor.deadline_exceeded()) return OcrPageStatus::kTimedOut;
  return OcrPageStatus::kUnreadable;
}

// Specks (4-connected black components) per square inch of the recogniser's black-and-white
// picture; 0 when it has none.
// Separate specks per square inch in `box` of the black-and-white `binary` picture.
double SpeckDensity(Pix* binary, int x, int y, int w, int h, int pixelsPerInch) {
  BOX* box = boxCreate(x, y, w, h);
  PixHolder part(box != nullptr ? pixClipRectangle(binary, box, nullptr) : nullptr);
  boxDestroy(&box);
  l_int32 specks = 0;
  if (part.pix == nullptr || pixCountConnComp(part.pix, 4, &specks) != 0) return 0;
  const double inches = static_cast<double>(w) / pixelsPerInch * h / pixelsPerInch;
  return inches > 0 ? specks / inches : 0;
}

// Whether the black-and-white picture the recogniser made is speckle all over: nearly every
// whole square of the page as dense as noise. Squares cut short by the picture's edge count when
// they hold at least half a square.
bool IsSpeckleNoise(tesseract::TessBaseAPI& api, int pixelsPerInch) {
  PixHolder binary(api.GetThresholdedImage());
  if (binary.pix == nullptr || pixelsPerInch <= 0) return false;
  const int side = pixelsPerInch * kNoiseSquareInches;
  const int width = pixGetWidth(binary.pix);
  const int height = pixGetHeight(binary.pix);
  int squares = 0;
  int noisy = 0;
  for (int y = 0; y < height; y += side) {
    for (int x = 0; x < width; x += side) {
      const int w = std::min(side, width - x);
      const int h = std::min(side, height - y);
      if (2 * w < side || 2 * h < side) continue;
      ++squares;
      if (SpeckDensity(binary.pix, x, y, w, h, pixelsPerInch) > kMostSpecksPerSquareInch) ++noisy;
    }
  }
  // A picture smaller than half a square is judged whole.
  if (squares == 0)
    return SpeckDensity(binary.pix, 0, 0, width, height, pixelsPerInch) > kMostSpecksPerSquareInch;
  return noisy >= kNoisySquareShare * squares;
}

bool FileExists(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

class TesseractRecogniser final : public OcrRecogniser {
 public:
  ~TesseractRecogniser() override {
    api_.End();
    orientation_.End();
  }

  bool Start(const std::string& tessdataFolder, const std::string& language) override {
    api_.End();
    if (api_.Init(tessdataFolder.c_str(), language.c_str(), tesseract::OEM_DEFAULT, nullptr, 0,
                  nullptr, nullptr, false) != 0) {
      return false;
    }
    if (api_.GetPageSegMode() == tesseract::PSM_SINGLE_BLOCK)
      api_.SetPageSegMode(kPageSegmentation);
    StartOrientation(tessdataFolder);
    return true;
  }

  OcrRecognition Recognise(const std::string& picturePath, int pixelsPerInch,
                           OcrThreading threading, const OcrBounds& bounds) override {
    OcrRecognition result;
    std::FILE* file = std::fopen(picturePath.c_str(), "rb");
    if (file == nullptr) {
      std::fprintf(stderr, "Image file %s cannot be opened!\n", picturePath.c_str());
      return result;
    }
    std::fclose(file);
    PixHolder picture(pixRead(picturePath.c_str()));
    if (picture.pix == nullptr) {
      result.status = OcrPageStatus::kNoPicture;
      return result;
    }
    // The recogniser's runtime starts a team of threads of its own choosing for every line; on a
    // conversion thread those teams spin against each other and the rest of the machine, and a
    // page took many times longer than on one thread. The runtime's nesting limit belongs to the
    // calling thread, so it is set here, where this recogniser works: other threads (a preview,
    // another job) keep theirs.
    omp_set_max_active_levels(threading == OcrThreading::kOneThread ? 0 : 1);
    api_.SetInputName(picturePath.c_str());
    SetPicture(picture.pix, pixelsPerInch);
    // The black-and-white picture made here is the one the recognition reads: it costs nothing
    // more on a page read as it lies.
    if (IsSpeckleNoise(api_, pixelsPerInch)) {
      api_.Clear();
      result.status = OcrPageStatus::kNoise;
      return result;
    }
    result.quarterTurns = UprightQuarterTurns(picture.pix, pixelsPerInch);
    PixHolder upright(result.quarterTurns != 0 ? pixRotateOrth(picture.pix, result.quarterTurns)
                                               : nullptr);
    if (result.quarterTurns != 0 && upright.pix == nullptr) result.quarterTurns = 0;
    PixHolder straight(StraightenedPicture(upright.pix != nullptr ? upright.pix : picture.pix,
                                           result.straightenedDegrees));
    if (straight.pix != nullptr) {
      SetPicture(straight.pix, pixelsPerInch);
    } else if (upright.pix != nullptr) {
      SetPicture(upright.pix, pixelsPerInch);
    }
    const tesseract::PageSegMode mode = api_.GetPageSegMode();
    if (mode == tesseract::PSM_OSD_ONLY || mode == tesseract::PSM_AUTO_ONLY) {
      api_.Clear();
      result.status = OcrPageStatus::kRecognised;
      result.layoutOnly = true;
      return result;
    }
    // The monitor ends the recognition at the next word once the job is cancelled or the time
    // limit passes; the layout analysis before the first word does not look at it (the engine
    // leaves such a recognition to end in the background).
    tesseract::ETEXT_DESC monitor;
    ArmMonitor(monitor, bounds);
    if (api_.Recognize(&monitor) < 0) {
      result.status = FailureStatus(monitor, bounds);
      api_.Clear();
      return result;
    }
    result.words = CollectWords();
    result.status = OcrPageStatus::kRecognised;
    if (!result.words.empty()) result.meanConfidence = api_.MeanTextConf();
    api_.Clear();
    return result;
  }

 private:
  void SetPicture(Pix* picture, int pixelsPerInch) {
    api_.SetImage(picture);
    // The picture file carries no trustworthy resolution: its real one decides how large the
    // recogniser's layout analysis takes the text to be (and the point sizes it reports).
    api_.SetSourceResolution(pixelsPerInch);
  }

  // The picture turned about its centre so that its lines run straight, the same size, corners
  // filled white; null when it lies straight enough already or its skew cannot be told (a page
  // without lines of text). The words' boxes are then in the straightened picture, as a page read
  // turned by quarters has them in the turned one.
  static Pix* StraightenedPicture(Pix* picture, float& turnedDegrees) {
    turnedDegrees = 0;
    l_float32 degrees = 0;
    l_float32 confidence = 0;
    Pix* straight =
        pixDeskewGeneral(picture, kSkewLibraryDefault, kSkewSweepDegrees, kSkewLibraryDefault,
                         kSkewLibraryDefault, kSkewLibraryDefault, &degrees, &confidence);
    if (straight == nullptr) return nullptr;
    if (straight == picture || std::fabs(degrees) < kMinStraightenedDegrees) {
      pixDestroy(&straight);  // a clone of the picture, or a turn too small to help
      return nullptr;
    }
    turnedDegrees = degrees;
    return straight;
  }

  // Orientation detection starts with the language when its data is in the same folder; without
  // it every picture is read as it lies.
  void StartOrientation(const std::string& tessdataFolder) {
    orientation_.End();
    std::string folder = tessdataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    orientationStarted_ =
        FileExists(folder + kOrientationData + ".traineddata") &&
        orientation_.Init(tessdataFolder.c_str(), kOrientationData, tesseract::OEM_TESSERACT_ONLY,
                          nullptr, 0, nullptr, nullptr, false) == 0;
    if (orientationStarted_) orientation_.SetPageSegMode(tesseract::PSM_OSD_ONLY);
  }

  // Clockwise quarter turns that stand the picture's text upright: 0 for text upright already,
  // and when orientation detection is missing or unsure.
  int UprightQuarterTurns(Pix* picture, int pixelsPerInch) {
    if (!orientationStarted_) return 0;
    orientation_.SetImage(picture);
    orientation_.SetSourceResolution(pixelsPerInch);
    int degrees = 0;  // how far the text is turned clockwise
    float confidence = 0;
    const char* script = nullptr;
    float scriptConfidence = 0;
    const bool found =
        orientation_.DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    orientation_.Clear();
    if (!found || confidence < kMinTurnConfidence) return 0;
    return (4 - (degrees / 90) % 4) % 4;
  }

  std::vector<OcrWordRecord> CollectWords() {
    std::vector<OcrWordRecord> words;
    std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD)) return words;
    do {
      words.push_back(WordAt(*it));
    } while (it->Next(tesseract::RIL_WORD));
    return words;
  }

  tesseract::TessBaseAPI api_;
  tesseract::TessBaseAPI orientation_;  // orientation detection alone
  bool orientationStarted_ = false;
};

}  // namespace

// Nothing thrown crosses the module's edge: a recogniser that cannot be made is null.
extern "C" __attribute__((visibility("default"))) OcrRecogniser* BrevikNewOcrRecogniser() {
  try {
    return new TesseractRecogniser;
  } catch (...) {
    return nullptr;
  }
}
