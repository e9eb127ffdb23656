#pragma once
// Hands the worker's reports to one owner thread and keeps the worker waiting until the owner
// has handled each result (done, failed, cancelled), as a window's blocking queued call does;
// progress fractions are queued without waiting, the newest of a row replacing one not yet
// handled; the owner picks fractions up at its own refresh pace instead of being woken for each.
// For front ends without an event loop of their own (the developer tool).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "app/core/conversion_job.h"

class ReportRelay final : public ConvertListener {
 public:
  explicit ReportRelay(std::function<void(const ConvertProgress&)> handler)
      : handler_(std::move(handler)) {}

  // Worker thread.
  void OnConvertProgress(const ConvertProgress& progress) override;

  // Any thread: runs `task` on the owner thread at its next Pump step (a cancel request from a
  // signal watcher, say). Does not wait.
  void Post(std::function<void()> task);

  // Owner thread: handles reports and posted tasks until `done` holds (checked before each
  // wait).
  void Pump(const std::function<bool()>& done);

 private:
  std::function<void(const ConvertProgress&)> handler_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::pair<long, ConvertProgress>> reports_;
  std::deque<std::function<void()>> tasks_;
  long posted_ = 0;
  long handled_ = 0;
};
