#pragma once
// The conversion context: a queue of at most one job, the cancel request, the list of files in
// which no text was found, and the one worker thread that converts jobs one after another.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/core/conversion_job.h"

// What the batch asks of the converter (the converter, or a stand-in in tests).
class JobQueue {
 public:
  virtual ~JobQueue() = default;
  // Replaces the queue by the jobs and clears the cancel request; an empty list does nothing.
  virtual void EnqueueJobs(const std::vector<CConversionJob>& jobs) = 0;
  // Asks the running job to stop: the page being converted at once, the job at its next check.
  virtual void Cancel() = 0;
  virtual std::vector<WString> NoTextFiles() const = 0;
  virtual void ClearNoTextFiles() = 0;
};

class CConverter final : public JobQueue, private JobControl {
 public:
  // The listener must outlive the converter.
  CConverter(std::unique_ptr<JobDriver> driver, ConvertListener& listener);
  // Cancels the running job, drops the queue and joins the worker. Must not be called while
  // the worker waits inside the listener for the destroying thread.
  ~CConverter() override;
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Prepares the driver and starts the worker; once.
  void Start();

  void EnqueueJobs(const std::vector<CConversionJob>& jobs) override;
  void Cancel() override;
  bool IsCancelRequested() const;
  std::vector<WString> NoTextFiles() const override;
  void ClearNoTextFiles() override;

 private:
  void WorkerLoop();
  // JobControl, called by the driver on the worker thread.
  void ReportProgress(int row, float fraction) override;
  bool CheckCancel() override;
  void AddNoTextFile(const WString& sourcePath) override;

  std::unique_ptr<JobDriver> driver_;
  ConvertListener& listener_;

  // Guards jobs_ and stop_; the worker sleeps on wakeUp_ with it, testing the queue under the
  // same lock, so a job queued between the test and the sleep is never missed.
  std::mutex queueLock_;
  std::condition_variable wakeUp_;
  std::vector<CConversionJob> jobs_;
  bool stop_ = false;

  mutable std::mutex cancelLock_;
  bool cancel_ = false;

  mutable std::mutex noTextLock_;
  std::vector<WString> noTextFiles_;

  std::thread worker_;
};
