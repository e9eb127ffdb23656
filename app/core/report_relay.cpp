#include "app/core/report_relay.h"

void ReportRelay::OnConvertProgress(const ConvertProgress& progress) {
  std::unique_lock<std::mutex> hold(lock_);
  if (progress.kind == kConvertProgress) {
    // A fraction only moves a bar: the worker goes on at once instead of waiting for the owner
    // thread (two thread switches a page), and a fraction of the same row still in the queue
    // takes the newer value instead of queueing another.
    if (!reports_.empty() && reports_.back().second.kind == kConvertProgress &&
        reports_.back().second.row == progress.row) {
      reports_.back().second.fraction = progress.fraction;
      return;
    }
    const bool ownerMayWait = reports_.empty();  // else it is awake or already woken
    reports_.emplace_back(++posted_, progress);
    if (ownerMayWait) changed_.notify_all();
    return;
  }
  const long id = ++posted_;
  reports_.emplace_back(id, progress);
  changed_.notify_all();
  changed_.wait(hold, [&] { return handled_ >= id; });
}

void ReportRelay::Post(std::function<void()> task) {
  std::lock_guard<std::mutex> hold(lock_);
  tasks_.push_back(std::move(task));
  changed_.notify_all();
}

void ReportRelay::Pump(const std::function<bool()>& done) {
  for (;;) {
    std::unique_lock<std::mutex> hold(lock_);
    if (done()) return;
    if (!tasks_.empty()) {
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      hold.unlock();
      task();
      continue;
    }
    if (reports_.empty()) {
      changed_.wait(hold);
      continue;
    }
    auto [id, report] = reports_.front();
    reports_.pop_front();
    hold.unlock();
    handler_(report);
    hold.lock();
    handled_ = id;
    changed_.notify_all();
  }
}
