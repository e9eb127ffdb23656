#pragma once
// Pictures encoded as JPEG on worker threads while the page goes on rendering the next one. A
// picture comes either as pixels its caller keeps alive, or as a render the worker paints first
// in a PDF library context of its own (cloned from the caller's, so fonts, glyphs and decoded
// images are shared under the library's locks); the worker then writes the picture's file. What the
// picture's owner then does with the bytes (store them in the page, free the raster, note a failed
// file) runs back on the caller's thread, in the order the pictures were handed in, so pages and
// picture files come out as a serial run makes them. The encoder also keeps the memory of the
// rasters it was handed, for the next renders: fresh memory is paid for page by page when it is
// first touched, and rasters are the largest blocks a conversion takes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/jpeg_encode.h"
#include "engine/render.h"

// Pixels to encode, as a rendered raster holds them (see EncodeJpegRows).
struct PictureRaster {
  const std::uint8_t* samples = nullptr;
  int components = 3;  // 1 grey, 3 RGB, 4 RGB and an unused byte
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // bytes from one row to the next
  // What an RGB raster without colour is encoded as.
  ColourlessRaster colourless = ColourlessRaster::kThreeChannels;
};

// Memory a raster is painted in, `capacity` bytes.
struct RasterMemory {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t capacity = 0;
};

struct fz_context;

// How the render of a painted picture went.
enum class PaintOutcome {
  kPainted,      // the raster is there and was encoded
  kNothing,      // nothing to encode (a raster of another form): no picture, and no failure
  kRenderFailed  // the render failed: no picture
};

// What became of one picture.
struct EncodedPicture {
  PaintOutcome painting = PaintOutcome::kPainted;  // always kPainted for a raster handed in
  bool encoded = false;   // false: `target.message` says why (or the render gave no raster)
  bool stored = false;    // encoded and its file (if any) not torn
  JpegBytes jpeg;         // the picture's bytes, for its owner to take over
  JpegPathBuffer target;  // where it was written, and how that went
};

class PictureEncoder {
 public:
  using Done = std::function<void(EncodedPicture&)>;
  // Paints a picture's raster in `ctx`, the library context of the thread that runs it, and
  // points `raster` at its pixels, which must stay alive until the picture's `done`.
  using Paint = std::function<PaintOutcome(fz_context* ctx, PictureRaster& raster)>;

  // `workers` threads; 0 encodes each picture on the caller's thread as it is handed in.
  // `painting` (may be null; it must stay valid while the encoder lives) is the library context
  // of the caller, which the workers clone theirs from to paint the pictures of SubmitPainting; a
  // worker whose clone cannot be made is not started. Without it those pictures are painted on
  // the caller's thread as they are handed in.
  explicit PictureEncoder(unsigned workers, fz_context* painting = nullptr);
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
  // As Submit, for a picture that `paint` renders first: on a worker in the worker's context, or
  // on the caller's thread in `ctx`, the caller's context (when the encoder has no painting
  // workers, or no worker took the picture in time). `paint` may run on another thread, so it
  // holds nothing the caller changes before the picture's `done`.
  void SubmitPainting(fz_context* ctx, Paint paint, int quality, JpegPathBuffer target, Done done,
                      RasterMemory memory = {});
  // Memory for a raster of `bytes` bytes: the smallest kept block that holds it, else a new one.
  RasterMemory LendMemory(std::size_t bytes);
  // Waits for every queued picture and runs their `done` in the order they were handed in. A
  // picture no worker has taken yet is encoded on the caller's thread rather than waited for.
  void Finish();
  // How many pictures were handed in so far: a mark for FinishThrough.
  std::size_t HandedIn() const { return handedIn_; }
  // As Finish, for the pictures handed in before HandedIn() was `mark` only; later ones go on.
  void FinishThrough(std::size_t mark);

 private:
  struct Task;
  void Work(fz_context* ctx);
  // Paints (when the task paints) and encodes the task in `ctx`.
  static void Run(Task& task, fz_context* ctx);
  // Queues the task for the workers, finishing the oldest first while the backlog is full.
  void Queue(std::unique_ptr<Task> task);
  // Waits for the oldest pending picture and runs its `done`.
  void FinishOldest();
  // Ends the workers once the queue is empty.
  void Close();
  // Keeps `memory` for a later raster, within the number of blocks kept.
  void TakeBack(RasterMemory memory);

  bool paintsOnWorkers_ = false;  // the workers have contexts of their own
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;      // workers: a task was queued, or the encoder is closing
  std::condition_variable finished_;  // the caller: a task was encoded
  std::deque<std::unique_ptr<Task>> pending_;  // in the order handed in, until `done` ran
  std::deque<Task*> queue_;                    // not yet taken by a worker
  bool closing_ = false;
  std::vector<RasterMemory> spare_;  // the caller's thread only
  std::size_t handedIn_ = 0;         // the caller's thread only
};
