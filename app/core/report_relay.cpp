#include "app/core/report_relay.h"

#include <chrono>

namespace {

// How often an owner with nothing else to do looks for a new fraction: a bar moved ten times a
// second looks smooth, and the worker need not wake the owner for each of its pages.
constexpr std::chrono::milliseconds kFractionRefresh{100};

}  // namespace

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
    // Nor is the owner woken for it: it looks for fractions on its own at its refresh pace
    // (see Pump), which spares a thread switch or two per page.
    reports_.emplace_back(++posted_, progress);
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
      // Results and tasks wake the owner; fractions are picked up when the wait runs out.
      changed_.wait_for(hold, kFractionRefresh);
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
