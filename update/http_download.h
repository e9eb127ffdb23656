#pragma once
// One HTTPS download: a worker thread runs the transfer with libcurl and keeps the received
// bytes in a buffer that the owner empties whenever it likes. The owner (a DownloadManager)
// polls the task on its own thread and learns there that it has connected and finished, so
// nothing of the owner ever runs on the worker. Only https addresses are fetched, redirects
// included, a body larger than the cap is cut off as a failure, and a transfer that passes its
// deadline or stalls below its speed floor ends as timed out.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "update/download_limits.h"

struct HttpDownloadParam {
  std::string url;
  // Byte offset to resume from; 0 sends no Range header.
  std::int64_t rangeStart = 0;
  // Request header lines ("Name: value"), sent after the Range line.
  std::vector<std::string> extraHeaders;
  // The largest body accepted; a longer one ends the download as failed.
  std::int64_t maxBytes = 0;
  // A file of trusted certificates in place of the system's (tests use their own).
  std::string caFile;
  // The overall deadline and the stall floor; every request has both.
  DownloadLimits limits = SmallFileLimits();
};

// Why a transfer did not end cleanly, as far as the transfer itself can tell.
enum class TransferProblem {
  kNone,         // ended cleanly
  kNotHttps,     // the address or a redirect was not https
  kCertificate,  // the server's certificate was not trusted or did not name it
  kTooLarge,     // the body went past the cap
  kTimedOut,     // the deadline passed or the speed fell below the floor
  kNetwork,      // no answer, a broken connection or any other failure
};

// The figures the owner reads while a download runs.
struct DownloadFigures {
  std::int64_t totalBytes = 0;      // bytes received since the task started
  std::int64_t bytesPerSecond = 0;  // 0 until the first measurement
};

class HttpDownload {
 public:
  // Starts the transfer at once on a thread of its own.
  HttpDownload(int id, HttpDownloadParam param);
  // Stops the transfer and waits for the worker to return.
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  int Id() const { return id_; }
  const HttpDownloadParam& Param() const { return param_; }

  // True once the response headers have come, or the connection failed.
  bool HasConnected() const { return connected_.load(); }
  // True once the worker has returned; the figures below are then final.
  bool HasFinished() const { return finished_.load(); }
  // HTTP status of the response; 0 when no connection was made.
  int StatusCode() const;
  // Content-Length of the response; -1 when the response has none.
  std::int64_t ContentLength() const;
  // True when the body ended cleanly (not on a failed read, a cap or a stop).
  bool BodyComplete() const { return bodyComplete_.load(); }
  // True when the transfer was given up for passing its deadline or falling below its speed
  // floor (also when it never connected in time).
  bool TimedOut() const { return timedOut_.load(); }

  // Why the transfer failed; meaningful once it has finished.
  TransferProblem Problem() const { return problem_.load(); }
  // Moves the bytes received so far to `out` (replacing its content).
  void PopReceivedData(std::string& out);
  // Measures the speed when at least a second has passed since the last measurement.
  void SampleSpeed(std::chrono::steady_clock::time_point now);
  DownloadFigures Figures() const;

 private:
  void Run();
  // The problem a finished transfer's libcurl result (`result`) stands for.
  static TransferProblem ProblemOf(int result, bool overCap);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t);
  void NoteConnected(void* curl);
  void FinishSpeed(std::chrono::steady_clock::time_point now);

  const int id_;
  const HttpDownloadParam param_;

  mutable std::mutex lock_;  // guards every field below it
  int statusCode_ = 0;
  std::int64_t contentLength_ = -1;
  std::string received_;
  std::int64_t totalBytes_ = 0;
  std::int64_t intervalBytes_ = 0;
  std::int64_t bytesPerSecond_ = 0;
  std::chrono::steady_clock::time_point lastSample_;
  bool reading_ = true;

  void* curl_ = nullptr;  // the worker's transfer handle, used by its own callbacks only
  std::atomic<bool> stop_{false};
  std::atomic<bool> connected_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> bodyComplete_{false};
  std::atomic<bool> timedOut_{false};
  std::atomic<bool> overCap_{false};
  std::atomic<TransferProblem> problem_{TransferProblem::kNone};
  std::thread worker_;
};
