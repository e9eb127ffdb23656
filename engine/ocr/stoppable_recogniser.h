#pragma once
// A recogniser that answers a stop within a bound however long the recognition under it runs.
// The recogniser asks its stop signal only between words: its layout analysis, before the first
// word, can run for many minutes on a picture it cannot make sense of. Each recognition therefore
// runs on a thread of its own while the caller waits; once the caller's signal is raised or the
// time limit passes and the recognition has not ended within a short grace, the caller is
// answered at once (stopped or timed out) and the recognition is abandoned: it finishes in the
// background, its result is dropped and its recogniser freed when it ends, and the next page gets
// a new recogniser.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/ocr/recogniser.h"

// How long a recognition asked to stop may take to end by itself before it is abandoned: the
// recogniser ends within a word's time (well under a second) when it is at the words at all.
inline constexpr std::chrono::milliseconds kRecognitionStopGrace{1000};

class StoppableRecogniser final : public OcrRecogniser {
 public:
  using Maker = std::function<std::unique_ptr<OcrRecogniser>()>;
  // Runs `first`, and a recogniser from `make` in place of each one abandoned (null from it: the
  // pages after read as unreadable).
  StoppableRecogniser(std::unique_ptr<OcrRecogniser> first, Maker make);
  ~StoppableRecogniser() override;
  StoppableRecogniser(const StoppableRecogniser&) = delete;
  StoppableRecogniser& operator=(const StoppableRecogniser&) = delete;

  bool Start(const std::string& tessdataFolder, const std::string& language) override;
  // Returns within the grace once `bounds.stop` is raised or `bounds.timeLimit` has passed.
  OcrRecognition Recognise(const std::string& picturePath, int pixelsPerInch,
                           OcrThreading threading, const OcrBounds& bounds) override;

 private:
  struct Run;

  std::unique_ptr<OcrRecogniser> recogniser_;  // null after an abandoned recognition
  Maker make_;
  std::string tessdataFolder_;
  std::string language_;
  bool started_ = false;
};

// Recognitions abandoned and still running in the background. A process that ends while one runs
// ends without running the static destructors the recogniser's libraries still use (see
// EndProcessAfterAbandonedRecognitions).
int AbandonedRecognitions();

// Ends the process with `status` at once when an abandoned recognition still runs (after flushing
// the standard streams; the caller has removed its outputs and working files first); returns
// otherwise.
void EndProcessAfterAbandonedRecognitions(int status);
