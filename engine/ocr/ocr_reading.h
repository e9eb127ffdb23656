#pragma once
// What the recogniser made of a language's data and of one page picture, as the engine reports
// it to the converter.

// What loading a language gave.
enum class OcrLoadResult {
  kLoaded,
  kMissingLanguageData,  // no data file for the language in the data folder
  kFailed,               // the file is there but the recogniser could not start with it
};

// How the recognition of one page picture went.
enum class OcrPageStatus {
  kRecognised,  // the words (perhaps none) are in the page
  kNoPicture,   // the file opened but held no picture the reader knows: a page without words
  kUnreadable,  // the file could not be opened, or recognition failed
  kNotLoaded,   // no language loaded
  kStopped,     // the job was cancelled while the page was recognised
  kTimedOut,    // recognition outlived its time limit and was given up
  kNoise,       // the picture is speckle, not text: given up before the recogniser's layout
                // analysis, which runs for many minutes on such a picture
};

// The recognition was cancelled, outlived its time limit or found only noise: the page has no
// words to keep.
inline bool OcrGaveUp(OcrPageStatus status) {
  return status == OcrPageStatus::kStopped || status == OcrPageStatus::kTimedOut ||
         status == OcrPageStatus::kNoise;
}

struct OcrPageReading {
  OcrPageStatus status = OcrPageStatus::kNotLoaded;
  int words = 0;                  // recognised words kept in the page
  int meanConfidence = 0;         // the recogniser's mean word confidence, 0..100 (0 without words)
  int quarterTurns = 0;           // clockwise quarter turns the picture was read with (0..3)
  float straightenedDegrees = 0;  // clockwise degrees it was then turned to straighten its lines
};
