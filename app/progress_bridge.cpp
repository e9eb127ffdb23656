/*
 * Hands progress to the handler through the event loop of context_ and blocks the caller until it
 * has run or Shutdown is called. Call it from another thread than that loop's, which would
 * otherwise wait for itself.
 */
#include "app/progress_bridge.h"

#include <QMetaObject>

void ProgressBridge::OnConvertProgress(const ConvertProgress& progress) {
  std::unique_lock<std::mutex> lock(lock_);
  if (closed_) return;
  const long ticket = ++posted_;
  QMetaObject::invokeMethod(
      context_, [this, progress, ticket] { Handle(progress, ticket); }, Qt::QueuedConnection);
  handled_.wait(lock, [this, ticket] { return closed_ || done_ >= ticket; });
}

void ProgressBridge::Handle(const ConvertProgress& progress, long ticket) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (closed_) return;
  }
  // Runs without the lock, so the handler may call Shutdown.
  handler_(progress);
  {
    std::lock_guard<std::mutex> lock(lock_);
    done_ = ticket;
  }
  handled_.notify_all();
}

void ProgressBridge::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    closed_ = true;
  }
  handled_.notify_all();
}
