#pragma once
// Pictures encoded as JPEG on worker threads while the page goes on rendering the next one. The
// encoder needs no PDF library context: a worker only reads pixels its caller keeps alive and
// writes the picture's file. What the picture's owner then does with the bytes (store them in the
// page, free the raster, note a failed file) runs back on the caller's thread, in the order the
// pictures were handed in, so pages and picture files come out as a serial run makes them.
// The encoder also keeps the memory of the rasters it was handed, for the next renders: fresh
// memory is paid for page by page when it is first touched, and rasters are the largest blocks
// a conversion takes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render.h"

// Pixels to encode, as a rendered raster holds them (see EncodeJpegRows).
struct PictureRaster {
  const std::uint8_t* samples = nullptr;
  int components = 3;  // 1 grey, 3 RGB, 4 RGB and an unused byte
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
};

// Memory a raster is painted in, `capacity` bytes.
struct RasterMemory {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t capacity = 0;
};

// What became of one picture.
struct EncodedPicture {
  bool encoded = false;            // false: `target.message` says why; `jpeg` is empty
  bool stored = false;             // encoded and its file (if any) not torn
  std::vector<std::uint8_t> jpeg;  // the picture's bytes
  JpegPathBuffer target;           // where it was written, and how that went
};

class PictureEncoder {
 public:
  using Done = std::function<void(EncodedPicture&)>;

  // `workers` threads; 0 encodes each picture on the caller's thread as it is handed in.
  explicit PictureEncoder(unsigned workers);
  ~PictureEncoder();  // finishes what is queued
  PictureEncoder(const PictureEncoder&) = delete;
  PictureEncoder& operator=(const PictureEncoder&) = delete;

  // The workers this machine is given: one per core beside the converting thread, at most
  // kMaxPictureWorkers.
  static unsigned DefaultWorkers();
  unsigned Workers() const { return static_cast<unsigned>(threads_.size()); }

  // Queues the raster to be encoded at `quality` (JFIF density 72 dpi) and written to
  // target.path (empty: memory only); `done` runs on the caller's thread in a later Submit or
  // Finish, and only then may the raster go. While as many pictures are pending as the workers
  // can take, the oldest are finished first, so few rasters are alive at once.
  // `memory` (may be empty) is where the raster lies when the encoder lent it: it is taken back
  // after `done`.
  void Submit(const PictureRaster& raster, int quality, JpegPathBuffer target, Done done,
              RasterMemory memory = {});
  // Memory for a raster of `bytes` bytes: the smallest kept block that holds it, else a new one.
  RasterMemory LendMemory(std::size_t bytes);
  // Waits for every queued picture and runs their `done` in the order they were handed in. A
  // picture no worker has taken yet is encoded on the caller's thread rather than waited for.
  void Finish();

 private:
  struct Task;
  void Work();
  // Waits for the oldest pending picture and runs its `done`.
  void FinishOldest();
  // Keeps `memory` for a later raster, within the number of blocks kept.
  void TakeBack(RasterMemory memory);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;      // workers: a task was queued, or the encoder is closing
  std::condition_variable finished_;  // the caller: a task was encoded
  std::deque<std::unique_ptr<Task>> pending_;  // in the order handed in, until `done` ran
  std::deque<Task*> queue_;                    // not yet taken by a worker
  bool closing_ = false;
  std::vector<RasterMemory> spare_;  // the caller's thread only
};
