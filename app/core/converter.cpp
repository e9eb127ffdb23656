/*
 * Runs conversion jobs one at a time on a worker thread. EnqueueJobs fills the queue and wakes the
 * worker, which hands the front job to the driver and the outcome to the listener; during the job
 * the driver calls back for progress, cancel checks and files without text. Separate mutexes guard
 * the queue, the cancel request and the no-text list, and no method here takes one while holding
 * another.
 */
#include "app/core/converter.h"

CConverter::CConverter(std::unique_ptr<JobDriver> driver, ConvertListener& listener)
    : driver_(std::move(driver)), listener_(listener) {}

CConverter::~CConverter() {
  // Comes before the join, which would otherwise wait for the running job to convert to its end.
  Cancel();
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    stop_ = true;
    jobs_.clear();
  }
  wakeUp_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CConverter::Start() {
  if (worker_.joinable()) return;
  // Finishes before the worker exists, so no job can reach an unprepared driver.
  driver_->Prepare();
  worker_ = std::thread(&CConverter::WorkerLoop, this);
}

void CConverter::EnqueueJobs(const std::vector<CConversionJob>& jobs) {
  if (jobs.empty()) return;
  {
    std::lock_guard<std::mutex> hold(cancelLock_);
    // The flag and the driver's page gate change under one lock, here and in Cancel, so a racing
    // cancel cannot leave them disagreeing.
    cancel_ = false;
    // The batch queues a job only once the last one has answered: no page is running.
    driver_->ResumePages();
  }
  {
    std::lock_guard<std::mutex> hold(queueLock_);
    jobs_ = jobs;
  }
  wakeUp_.notify_one();
}

void CConverter::Cancel() {
  std::lock_guard<std::mutex> hold(cancelLock_);
  cancel_ = true;
  driver_->InterruptPages();
}

bool CConverter::IsCancelRequested() const {
  std::lock_guard<std::mutex> hold(cancelLock_);
  return cancel_;
}

std::vector<WString> CConverter::NoTextFiles() const {
  std::lock_guard<std::mutex> hold(noTextLock_);
  return noTextFiles_;
}

void CConverter::ClearNoTextFiles() {
  std::lock_guard<std::mutex> hold(noTextLock_);
  noTextFiles_.clear();
}

void CConverter::WorkerLoop() {
  for (;;) {
    CConversionJob job;
    {
      std::unique_lock<std::mutex> hold(queueLock_);
      wakeUp_.wait(hold, [this] { return stop_ || !jobs_.empty(); });
      // Tested before the queue is read, because a stop may arrive with the queue empty.
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.erase(jobs_.begin());
    }
    // Runs with no lock held, so other threads can cancel or queue meanwhile.
    const JobOutcome outcome = driver_->ConvertJob(job, *this);
    ConvertProgress report;
    report.row = job.row;
    report.kind = outcome.result;
    report.outputPath = outcome.outputPath;
    report.reason = outcome.reason;
    report.emptyPages = outcome.emptyPages;
    report.lostPages = outcome.lostPages;
    report.readInPart = outcome.readInPart;
    report.picturesNotDrawn = outcome.picturesNotDrawn;
    listener_.OnConvertProgress(report);
  }
}

void CConverter::ReportProgress(int row, float fraction) {
  ConvertProgress report;
  report.row = row;
  report.kind = kConvertProgress;
  report.fraction = fraction;
  listener_.OnConvertProgress(report);
}

bool CConverter::CheckCancel() {
  {
    std::lock_guard<std::mutex> hold(cancelLock_);
    if (!cancel_) return false;
  }
  std::lock_guard<std::mutex> hold(queueLock_);
  // A cancel also drops waiting jobs; the flag stays set until the next non-empty EnqueueJobs.
  jobs_.clear();
  return true;
}

void CConverter::AddNoTextFile(const WString& sourcePath) {
  std::lock_guard<std::mutex> hold(noTextLock_);
  noTextFiles_.push_back(sourcePath);
}
