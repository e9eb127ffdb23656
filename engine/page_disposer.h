#pragma once
// Frees the pages a conversion is done with on a thread of its own. A page of many thousands of
// words is freed object by object (words, lines, pictures, drawings), which would otherwise hold
// up the converting thread between two pages. A page is plain C++ data by the time it is done
// with; the one outside effect of its end, deleting its page picture, happens at once on the
// caller's thread, so a later page that writes a file of the same name never loses it.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "model/text_page.h"

class PageDisposer {
 public:
  PageDisposer() = default;
  ~PageDisposer();  // frees what is queued and ends the thread
  PageDisposer(const PageDisposer&) = delete;
  PageDisposer& operator=(const PageDisposer&) = delete;

  // Frees the page later on the disposer's thread (here, when that thread cannot be had).
  void Dispose(std::unique_ptr<nsPDFData::CTextPage> page);
  // Returns once every page handed in so far is freed.
  void Drain();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;     // the thread: a page was queued, or closing
  std::condition_variable drained_;  // Drain: the queue ran empty
  std::deque<std::unique_ptr<nsPDFData::CTextPage>> queue_;
  bool freeing_ = false;  // the thread is freeing a page taken off the queue
  bool idle_ = false;     // the thread waits for work
  bool closing_ = false;
  std::thread thread_;
};
