// Each recognition on a thread of its own, waited for in short steps that look at the caller's
// stop and time limit; a recognition that does not end within the grace after either is left to
// finish alone. The thread and the waiting caller share only the run's state (the recogniser, its
// result and its own stop flag), so nothing of the caller's is touched after it has gone on.
#include "engine/ocr/stoppable_recogniser.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "foundation/paths.h"

namespace {

// How often the waiting caller looks at its stop signal: a small share of the two seconds a stop
// may take.
constexpr std::chrono::milliseconds kStopPoll{100};

std::atomic<int> g_abandoned{0};

// The stop the recognition's thread asks: raised by the waiting caller, kept by the run.
class RunStopSignal final : public OcrStopSignal {
 public:
  bool Raised() const override { return raised_.load(); }
  void Raise() { raised_.store(true); }

 private:
  std::atomic<bool> raised_{false};
};

}  // namespace

struct StoppableRecogniser::Run {
  std::unique_ptr<OcrRecogniser> recogniser;
  RunStopSignal stop;
  std::mutex lock;
  std::condition_variable ended;
  bool finished = false;
  bool abandoned = false;
  OcrRecognition result;
};

StoppableRecogniser::StoppableRecogniser(std::unique_ptr<OcrRecogniser> first, Maker make)
    : recogniser_(std::move(first)), make_(std::move(make)) {}

StoppableRecogniser::~StoppableRecogniser() = default;

bool StoppableRecogniser::Start(const std::string& tessdataFolder, const std::string& language) {
  tessdataFolder_ = tessdataFolder;
  language_ = language;
  if (!recogniser_ && make_) recogniser_ = make_();
  started_ = recogniser_ && recogniser_->Start(tessdataFolder, language);
  return started_;
}

OcrRecognition StoppableRecogniser::Recognise(const std::string& picturePath, int pixelsPerInch,
                                              OcrThreading threading, const OcrBounds& bounds) {
  if (!recogniser_ && started_) Start(tessdataFolder_, language_);  // the last one was abandoned
  if (!recogniser_ || !started_) return {};
  auto run = std::make_shared<Run>();
  run->recogniser = std::move(recogniser_);
  std::thread worker([run, picturePath, pixelsPerInch, threading, limit = bounds.timeLimit] {
    OcrRecognition result =
        run->recogniser->Recognise(picturePath, pixelsPerInch, threading, {&run->stop, limit});
    std::unique_lock<std::mutex> hold(run->lock);
    run->finished = true;
    if (run->abandoned) {
      // Nobody waits for this result: the recogniser goes with it, now rather than at the end
      // of the process.
      hold.unlock();
      run->recogniser.reset();
      g_abandoned.fetch_sub(1);
      return;
    }
    run->result = std::move(result);
    hold.unlock();
    run->ended.notify_all();
  });

  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Clock::time_point askedToStop{};  // when the stop or the time limit came; zero: not yet
  OcrPageStatus why = OcrPageStatus::kStopped;
  std::unique_lock<std::mutex> hold(run->lock);
  while (!run->finished) {
    run->ended.wait_for(hold, kStopPoll);
    if (run->finished) break;
    const Clock::time_point now = Clock::now();
    if (askedToStop == Clock::time_point{}) {
      const bool stopped = bounds.stop != nullptr && bounds.stop->Raised();
      const bool late = bounds.timeLimit.count() > 0 && now - started >= bounds.timeLimit;
      if (!stopped && !late) continue;
      why = stopped ? OcrPageStatus::kStopped : OcrPageStatus::kTimedOut;
      askedToStop = now;
      run->stop.Raise();
    } else if (now - askedToStop >= kRecognitionStopGrace) {
      run->abandoned = true;
      g_abandoned.fetch_add(1);
      hold.unlock();
      worker.detach();
      std::fprintf(stderr,
                   "warning: the recogniser did not stop within %lld ms; its page is given up "
                   "and it ends in the background\n",
                   static_cast<long long>(kRecognitionStopGrace.count()));
      OcrRecognition givenUp;
      givenUp.status = why;
      return givenUp;
    }
  }
  hold.unlock();
  worker.join();
  recogniser_ = std::move(run->recogniser);
  return std::move(run->result);
}

int AbandonedRecognitions() { return g_abandoned.load(); }

void EndProcessAfterAbandonedRecognitions(int status) {
  if (AbandonedRecognitions() == 0) return;
  // The recogniser's libraries tear down their shared state in static destructors while the
  // abandoned recognition still uses it: the process ends without them, its working files gone.
  RemoveSystemTempFolder();
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(status);
}
