#pragma once
// Recognises the page pictures of one document on several threads at once. Each worker thread
// starts a recogniser of its own (each recognition single-threaded, and answering a stop within
// a bound however long it runs: see StoppableRecogniser), takes
// the pictures in the order they were handed in and deletes each file once it is read. The page
// loop hands in the pictures of the pages ahead of the one it converts and takes the recognitions
// back in page order, so the pages recognise side by side while the loop, its progress and the
// output stay those of one page after another.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/ocr/recogniser.h"

// A page picture handed to the pool; the pool owns the file from then on.
struct OcrPoolPicture {
  int pageNumber = 0;
  std::string path;  // UTF-8
  int pixelsPerInch = 0;
};

class OcrPagePool {
 public:
  // `workers` threads recognising in `language` from `tessdataFolder`, each page within
  // `timeLimit` (zero or less: none) and until `cancelled` says true (asked between words).
  OcrPagePool(int workers, std::string tessdataFolder, std::string language,
              std::chrono::milliseconds timeLimit, std::function<bool()> cancelled);
  // Ends the recognitions under way at their next word and deletes the pictures not yet read.
  ~OcrPagePool();
  OcrPagePool(const OcrPagePool&) = delete;
  OcrPagePool& operator=(const OcrPagePool&) = delete;

  int Workers() const { return static_cast<int>(threads_.size()); }
  void Submit(OcrPoolPicture picture);
  // The page was handed in and not yet taken back.
  bool Holds(int pageNumber) const;
  // Pictures handed in and not yet taken back.
  std::size_t InHand() const;
  // Waits for the page's recognition and hands it back; kNotLoaded for a page never handed in.
  OcrRecognition Take(int pageNumber);

 private:
  void Work();
  bool Closing() const;

  // Asked by the recognisers between words: the pool is closing or the job was cancelled.
  class Signal final : public OcrStopSignal {
   public:
    explicit Signal(const OcrPagePool& pool) : pool_(pool) {}
    bool Raised() const override;

   private:
    const OcrPagePool& pool_;
  };

  const std::string tessdataFolder_;
  const std::string language_;
  const std::chrono::milliseconds timeLimit_;
  const std::function<bool()> cancelled_;
  const Signal signal_{*this};

  mutable std::mutex lock_;
  std::condition_variable work_;  // a picture came, or the pool closes
  std::condition_variable done_;  // a recognition finished
  bool closing_ = false;
  std::deque<OcrPoolPicture> waiting_;
  std::set<int> inHand_;  // page numbers handed in and not yet taken back
  std::map<int, OcrRecognition> finished_;
  std::vector<std::thread> threads_;
};
