#pragma once
// The recogniser as the engine sees it. Tesseract, Leptonica and the forty-odd shared libraries
// under them live in a module of their own (built beside the programs), loaded the first time a
// job recognises a page: a conversion that never recognises one starts without them. Only the
// plain types of this header cross between the module and the engine.
#include <chrono>
#include <string>
#include <vector>

#include "engine/ocr/ocr_reading.h"
#include "engine/ocr/ocr_word_record.h"

// How many threads the recogniser uses on the thread that calls it.
enum class OcrThreading {
  kOneThread,     // the calling thread alone
  kRuntimeTeams,  // the parallel teams the recogniser's runtime chooses
};

// What the recogniser made of one page picture.
struct OcrRecognition {
  OcrPageStatus status = OcrPageStatus::kUnreadable;
  bool layoutOnly = false;  // the language's settings ask for layout analysis alone: no words
  std::vector<OcrWordRecord> words;
  int meanConfidence = 0;  // 0..100; 0 without words
  // Clockwise quarter turns (0..3) the picture was given to stand its text upright before it was
  // read: the words' boxes are in the turned picture.
  int quarterTurns = 0;
  // Degrees (clockwise) the upright picture was then turned about its middle to straighten the
  // lines of a page scanned askew: the words' boxes are in the straightened picture. 0 when it
  // was read as it lay.
  float straightenedDegrees = 0;
};

// What asks a running recognition to end early: the job's cancel. The recogniser asks it between
// words, so a cancelled page ends within a word's time.
class OcrStopSignal {
 public:
  virtual ~OcrStopSignal() = default;
  virtual bool Raised() const = 0;
};

// The bounds of one recognition: the signal that ends it (null: none) and its time limit (zero or
// less: none). A recognition that passes either ends as kStopped or kTimedOut, without words.
struct OcrBounds {
  const OcrStopSignal* stop = nullptr;
  std::chrono::milliseconds timeLimit{0};
};

class OcrRecogniser {
 public:
  virtual ~OcrRecogniser() = default;
  // Starts the recogniser with `language` (a plain code) from `tessdataFolder`, ending whatever
  // it had started; false when it cannot start with that data.
  virtual bool Start(const std::string& tessdataFolder, const std::string& language) = 0;
  // Recognises the picture file (UTF-8 path), telling the recogniser its resolution, within
  // `bounds`.
  virtual OcrRecognition Recognise(const std::string& picturePath, int pixelsPerInch,
                                   OcrThreading threading, const OcrBounds& bounds) = 0;
};

// The module's one entry point: a new recogniser, nothing started (null when none can be made).
// The caller owns it.
using NewOcrRecogniserFunction = OcrRecogniser* (*)();
inline constexpr char kNewOcrRecogniserSymbol[] = "BrevikNewOcrRecogniser";
// The module's file, in the folder of the running program.
inline constexpr char kOcrModuleFile[] = "brevik-ocr.so";
