// A small fixed pool of threads that encode picture rasters as JPEG and write their files. The
// caller hands pictures in and collects them strictly in that order: the worker that finishes
// first does not decide anything about the output, so the result is the same for any number of
// workers, and the bounded backlog keeps the rasters in memory to a handful.
#include "engine/picture_encoder.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/mupdf_context.h"

namespace {

// Encoding is a fraction of a page's work, and the machine is often shared: a few workers take
// all of it off the converting thread.
constexpr unsigned kMaxPictureWorkers = 4;
// Pending pictures per worker before the caller waits: enough to keep every worker busy while
// the caller renders the next picture, few enough that only a handful of rasters are alive.
constexpr std::size_t kPendingPerWorker = 2;
// Raster blocks kept for later renders: as many as can be pending at once and one being painted,
// so a steady run of pictures paints in memory it already touched.
constexpr std::size_t kSpareRasters = kMaxPictureWorkers * kPendingPerWorker + 1;

// Never throws: it runs on the workers, and a picture refused memory is a picture not encoded.
void Encode(const PictureRaster& raster, int quality, EncodedPicture& out) {
  try {
    out.encoded = EncodeJpegRows(raster.samples, raster.components, raster.width, raster.height,
                                 raster.stride, out.jpeg, out.target.message, quality,
                                 kDefaultJpegDensity, raster.colourless);
    out.stored = out.encoded && WriteJpegFile(out.target, out.jpeg.bytes.get(), out.jpeg.size);
  } catch (const std::bad_alloc&) {
    out.encoded = false;
    out.stored = false;
    out.jpeg = {};
  }
}

}  // namespace

struct PictureEncoder::Task {
  PictureRaster raster;
  Paint paint;                // empty: the raster is given
  fz_context* ctx = nullptr;  // the caller's, for a picture the caller paints
  int quality = 0;
  Done done;
  RasterMemory memory;
  EncodedPicture result;
  std::size_t sequence = 0;  // its place among the pictures handed in
  bool taken = false;        // by a worker or the caller; guarded by the encoder's mutex
  bool encoded = false;      // guarded by the encoder's mutex
};

PictureEncoder::PictureEncoder(unsigned workers, fz_context* painting) {
  threads_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    fz_context* ctx = nullptr;
    if (painting != nullptr) {
      ctx = CloneEngineContext(painting);
      if (ctx == nullptr) continue;
    }
    try {
      threads_.emplace_back([this, ctx] { Work(ctx); });
    } catch (...) {
      // No memory or no thread: the workers started so far end, and the encoder is not made.
      DropEngineContext(ctx);
      Close();
      throw;
    }
  }
  paintsOnWorkers_ = painting != nullptr && !threads_.empty();
}

PictureEncoder::~PictureEncoder() {
  Finish();
  Close();
}

void PictureEncoder::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

unsigned PictureEncoder::DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores - 1, kMaxPictureWorkers);
}

void PictureEncoder::Run(Task& task, fz_context* ctx) {
  if (task.paint) {
    task.result.painting = task.paint(ctx, task.raster);
    task.paint = nullptr;  // whatever it holds goes now, on the thread that used it
    if (task.result.painting != PaintOutcome::kPainted) return;
  }
  Encode(task.raster, task.quality, task.result);
}

void PictureEncoder::Submit(const PictureRaster& raster, int quality, JpegPathBuffer target,
                            Done done, RasterMemory memory) {
  auto task = std::make_unique<Task>();
  task->sequence = handedIn_++;
  task->raster = raster;
  task->quality = quality;
  task->done = std::move(done);
  task->memory = std::move(memory);
  task->result.target = std::move(target);
  Queue(std::move(task));
}

void PictureEncoder::SubmitPainting(fz_context* ctx, Paint paint, int quality,
                                    JpegPathBuffer target, Done done, RasterMemory memory) {
  auto task = std::make_unique<Task>();
  task->sequence = handedIn_++;
  task->paint = std::move(paint);
  task->ctx = ctx;
  task->quality = quality;
  task->done = std::move(done);
  task->memory = std::move(memory);
  task->result.target = std::move(target);
  if (!paintsOnWorkers_ && !threads_.empty()) {
    // Workers without contexts of their own only encode: the caller paints now.
    task->result.painting = task->paint(ctx, task->raster);
    task->paint = nullptr;
    if (task->result.painting != PaintOutcome::kPainted) {
      task->done(task->result);
      TakeBack(std::move(task->memory));
      return;
    }
  }
  Queue(std::move(task));
}

void PictureEncoder::Queue(std::unique_ptr<Task> task) {
  if (threads_.empty()) {
    Run(*task, task->ctx);
    task->done(task->result);
    TakeBack(std::move(task->memory));
    return;
  }
  while (pending_.size() >= threads_.size() * kPendingPerWorker) FinishOldest();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(task.get());
  }
  pending_.push_back(std::move(task));
  wake_.notify_one();
}

void PictureEncoder::Finish() {
  while (!pending_.empty()) FinishOldest();
}

void PictureEncoder::FinishThrough(std::size_t mark) {
  while (!pending_.empty() && pending_.front()->sequence < mark) FinishOldest();
}

void PictureEncoder::FinishOldest() {
  Task& task = *pending_.front();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!task.taken) {
      // No worker got to it (on a busy machine they may not run for a while): the caller,
      // which would only wait, encodes it itself.
      task.taken = true;
      queue_.erase(std::find(queue_.begin(), queue_.end(), &task));
      lock.unlock();
      Run(task, task.ctx);
      lock.lock();
      task.encoded = true;
    }
    finished_.wait(lock, [&task] { return task.encoded; });
  }
  // Off the list before its `done` runs, so a `done` that throws is not run a second time.
  const std::unique_ptr<Task> finished = std::move(pending_.front());
  pending_.pop_front();
  finished->done(finished->result);
  TakeBack(std::move(finished->memory));
}

RasterMemory PictureEncoder::LendMemory(std::size_t bytes) {
  auto best = spare_.end();
  for (auto it = spare_.begin(); it != spare_.end(); ++it) {
    if (it->capacity >= bytes && (best == spare_.end() || it->capacity < best->capacity)) best = it;
  }
  if (best == spare_.end()) {
    return {std::make_unique_for_overwrite<std::uint8_t[]>(bytes), bytes};
  }
  RasterMemory lent = std::move(*best);
  spare_.erase(best);
  return lent;
}

void PictureEncoder::TakeBack(RasterMemory memory) {
  if (memory.bytes == nullptr) return;
  spare_.push_back(std::move(memory));
  if (spare_.size() <= kSpareRasters) return;
  // Too many kept: the smallest goes, the larger ones serve more rasters.
  auto smallest = std::min_element(
      spare_.begin(), spare_.end(),
      [](const RasterMemory& a, const RasterMemory& b) { return a.capacity < b.capacity; });
  spare_.erase(smallest);
}

void PictureEncoder::Work(fz_context* ctx) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
    if (queue_.empty()) break;  // closing, and nothing left to take
    Task* task = queue_.front();
    queue_.pop_front();
    task->taken = true;
    lock.unlock();
    Run(*task, ctx);
    lock.lock();
    task->encoded = true;
    finished_.notify_all();
  }
  lock.unlock();
  DropEngineContext(ctx);
}
