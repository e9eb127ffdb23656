#include "app/off_window_thread.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

void RunOffWindowThread(const std::function<void()>& work) {
  QEventLoop loop;
  std::exception_ptr failure;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The quit is queued to the loop's own thread, so it lands even when the work ends before
  // the loop starts.
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  QApplication::restoreOverrideCursor();
  if (failure) std::rethrow_exception(failure);
}
