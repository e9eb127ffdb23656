#pragma once
// The owner of a set of downloads. Its thread calls Poll() regularly (the dialogs from a timer,
// the tests in a loop); Poll measures the speeds and hands out each task's "connected" and
// "finished" events, in that order, to the virtual handlers. A task is deleted right after its
// finished handler; a handler may remove tasks, and events of removed tasks are dropped.
#include <deque>
#include <memory>

#include "update/http_download.h"

class DownloadManager {
 public:
  DownloadManager() = default;
  virtual ~DownloadManager();
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // Starts a download and returns its id: 1 for the first, then counting up, never reused.
  int AddDownload(HttpDownloadParam param);
  HttpDownload* FindTask(int id) const;
  void RemoveTask(int id);
  void DeleteAll();
  bool HasTasks() const { return !tasks_.empty(); }

  // Hands out the events that have come since the last call. Call from the owner's thread only.
  void Poll();

 protected:
  // After the task has connected or failed to connect (status code 0).
  virtual void OnConnected(HttpDownload& task) = 0;
  // After the transfer has ended; the task is deleted right after this returns.
  virtual void OnFinished(HttpDownload& task) = 0;

 private:
  struct Entry {
    std::unique_ptr<HttpDownload> task;
    bool connectedHandled = false;
  };
  std::deque<Entry> tasks_;
  int lastId_ = 0;
};
