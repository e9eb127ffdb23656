#pragma once
// Carries the worker's reports to the window's thread and keeps the worker waiting until the
// window has handled each one (a blocking queued call). Shutdown releases a waiting worker, so
// the window can be destroyed while the worker is still inside a report.
#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/core/conversion_job.h"

class ProgressBridge final : public ConvertListener {
 public:
  // `context` lives on the window's thread; the handler runs there.
  ProgressBridge(QObject* context, std::function<void(const ConvertProgress&)> handler)
      : context_(context), handler_(std::move(handler)) {}

  // Worker thread.
  void OnConvertProgress(const ConvertProgress& progress) override;
  // Window thread, before the converter is destroyed: no report is handled after this.
  void Shutdown();

 private:
  void Handle(const ConvertProgress& progress, long ticket);

  QObject* context_;
  std::function<void(const ConvertProgress&)> handler_;
  std::mutex lock_;
  std::condition_variable handled_;
  long posted_ = 0;
  long done_ = 0;
  bool closed_ = false;
};
