#pragma once
// The signals that ask a program to end (SIGTERM from a session that logs out or a `kill`,
// SIGINT from a terminal, SIGHUP from a closed one), turned into a Qt signal on the window's
// thread: the window then closes as if its user closed it, cancelling a running conversion, and
// the program ends normally, removing its temporary folder. Left to their default, these signals
// ended the process at once and left that folder, and the pictures of a conversion in it,
// behind.
#include <QObject>

class QSocketNotifier;

class EndSignals final : public QObject {
  Q_OBJECT

 public:
  // Takes the signals for the process; one object at a time.
  explicit EndSignals(QObject* parent = nullptr);
  ~EndSignals() override;

 signals:
  void EndRequested();

 private:
  void Drain();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
};
