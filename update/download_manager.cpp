// Event hand-out of the download manager: a pass over the tasks collects the events that are
// due, then hands them out one by one, looking each task up again, because a handler may delete
// any task (its own included) or start new ones.
#include "update/download_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

DownloadManager::~DownloadManager() { DeleteAll(); }

int DownloadManager::AddDownload(HttpDownloadParam param) {
  const int id = ++lastId_;
  tasks_.push_back({std::make_unique<HttpDownload>(id, std::move(param)), false});
  return id;
}

HttpDownload* DownloadManager::FindTask(int id) const {
  for (const Entry& entry : tasks_) {
    if (entry.task->Id() == id) return entry.task.get();
  }
  return nullptr;
}

void DownloadManager::RemoveTask(int id) {
  const auto it = std::find_if(tasks_.begin(), tasks_.end(),
                               [id](const Entry& entry) { return entry.task->Id() == id; });
  if (it == tasks_.end()) return;
  // Taken out of the list before it is destroyed, so the list never holds a dying task.
  std::unique_ptr<HttpDownload> task = std::move(it->task);
  tasks_.erase(it);
}

void DownloadManager::DeleteAll() {
  std::deque<Entry> tasks;
  tasks.swap(tasks_);
}

void DownloadManager::Poll() {
  enum class Event { kConnected, kFinished };
  std::vector<std::pair<Event, int>> due;
  const auto now = std::chrono::steady_clock::now();
  for (Entry& entry : tasks_) {
    HttpDownload& task = *entry.task;
    task.SampleSpeed(now);
    // Read once: the finished flag may be set between two reads.
    const bool finished = task.HasFinished();
    if (!entry.connectedHandled && (finished || task.HasConnected())) {
      entry.connectedHandled = true;
      due.emplace_back(Event::kConnected, task.Id());
    }
    if (finished) due.emplace_back(Event::kFinished, task.Id());
  }
  for (const auto& [event, id] : due) {
    HttpDownload* task = FindTask(id);
    if (!task) continue;
    if (event == Event::kConnected) {
      OnConnected(*task);
      continue;
    }
    OnFinished(*task);
    RemoveTask(id);
  }
}
