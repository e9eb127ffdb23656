// The handler only writes a byte into a pipe (all a signal handler may safely do); the pipe's
// reading end wakes the event loop, which emits EndRequested.
#include "app/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler; -1 while no object takes the signals.
std::atomic<int> g_wakeWriter{-1};

extern "C" void OnEndSignal(int) {
  const int saved = errno;
  const int writer = g_wakeWriter.load();
  if (writer >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writer, &byte, 1);
  }
  errno = saved;
}

}  // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return;  // the signals keep their default: the program still ends, as before
  }
  g_wakeWriter.store(pipe_[1]);
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::Drain);
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
  g_wakeWriter.store(-1);
  delete notifier_;
  for (int end : pipe_) {
    if (end >= 0) close(end);
  }
}

void EndSignals::Drain() {
  char bytes[64];
  while (read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  emit EndRequested();
}
