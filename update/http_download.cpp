// The transfer of one download on its worker thread. libcurl does the protocol work; this file
// restricts it to https, applies the size cap, the deadline and the speed floor, counts bytes
// for the speed meter and lets the owner stop the transfer from its own thread through the
// progress callback.
#include "update/http_download.h"

#include <curl/curl.h>

#include <string_view>

namespace {

// A download that cannot connect in this time is given up.
constexpr long kConnectTimeoutSeconds = 30;
// Redirects followed before a download is given up.
constexpr long kMaxRedirects = 5;
// The speed is measured over intervals of at least this long.
constexpr auto kSampleInterval = std::chrono::milliseconds(1000);
// A measurement over no measurable time divides by this many milliseconds instead.
constexpr std::int64_t kZeroElapsedMs = 100;

std::int64_t BytesPerSecond(std::int64_t bytes, std::chrono::steady_clock::duration elapsed) {
  std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  if (ms <= 0) ms = kZeroElapsedMs;
  return bytes * 1000 / ms;
}

// libcurl's global set-up, done once before the first transfer.
void InitCurlOnce() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

}  // namespace

HttpDownload::HttpDownload(int id, HttpDownloadParam param)
    : id_(id), param_(std::move(param)), lastSample_(std::chrono::steady_clock::now()) {
  InitCurlOnce();
  worker_ = std::thread([this] { Run(); });
}

HttpDownload::~HttpDownload() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

int HttpDownload::StatusCode() const {
  std::lock_guard guard(lock_);
  return statusCode_;
}

std::int64_t HttpDownload::ContentLength() const {
  std::lock_guard guard(lock_);
  return contentLength_;
}

void HttpDownload::PopReceivedData(std::string& out) {
  out.clear();
  std::lock_guard guard(lock_);
  out.swap(received_);
}

void HttpDownload::SampleSpeed(std::chrono::steady_clock::time_point now) {
  std::lock_guard guard(lock_);
  if (!reading_ || now - lastSample_ < kSampleInterval) return;
  bytesPerSecond_ = BytesPerSecond(intervalBytes_, now - lastSample_);
  intervalBytes_ = 0;
  lastSample_ = now;
}

DownloadFigures HttpDownload::Figures() const {
  std::lock_guard guard(lock_);
  return {totalBytes_, bytesPerSecond_};
}

void HttpDownload::FinishSpeed(std::chrono::steady_clock::time_point now) {
  std::lock_guard guard(lock_);
  reading_ = false;
  // A body that came in before the first measurement gets its speed from the whole reading.
  if (bytesPerSecond_ == 0) bytesPerSecond_ = BytesPerSecond(intervalBytes_, now - lastSample_);
}

void HttpDownload::NoteConnected(void* curl) {
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The headers of a redirect are followed by those of the next response.
  if (status >= 300 && status < 400) return;
  curl_off_t length = -1;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  {
    std::lock_guard guard(lock_);
    statusCode_ = static_cast<int>(status);
    contentLength_ = length;
  }
  connected_ = true;
}

std::size_t HttpDownload::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* task = static_cast<HttpDownload*>(self);
  const std::string_view line(data, size * count);
  // The empty line closes a response's headers.
  if ((line == "\r\n" || line == "\n") && !task->connected_) task->NoteConnected(task->curl_);
  return size * count;
}

std::size_t HttpDownload::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* task = static_cast<HttpDownload*>(self);
  const std::size_t n = size * count;
  std::lock_guard guard(task->lock_);
  if (task->param_.maxBytes > 0 &&
      task->totalBytes_ + static_cast<std::int64_t>(n) > task->param_.maxBytes) {
    task->overCap_ = true;
    return 0;  // ends the transfer as failed
  }
  task->received_.append(data, n);
  task->totalBytes_ += static_cast<std::int64_t>(n);
  task->intervalBytes_ += static_cast<std::int64_t>(n);
  return n;
}

int HttpDownload::OnProgress(void* self, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
  return static_cast<HttpDownload*>(self)->stop_.load() ? 1 : 0;
}

TransferProblem HttpDownload::ProblemOf(int result, bool overCap) {
  if (overCap) return TransferProblem::kTooLarge;
  switch (static_cast<CURLcode>(result)) {
    case CURLE_OK: return TransferProblem::kNone;
    case CURLE_UNSUPPORTED_PROTOCOL: return TransferProblem::kNotHttps;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return TransferProblem::kCertificate;
    case CURLE_FILESIZE_EXCEEDED: return TransferProblem::kTooLarge;
    case CURLE_OPERATION_TIMEDOUT: return TransferProblem::kTimedOut;
    default: return TransferProblem::kNetwork;
  }
}

void HttpDownload::Run() {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  CURLcode result = CURLE_FAILED_INIT;
  if (curl) {
    curl_ = curl;
    const std::string range = std::to_string(param_.rangeStart) + "-";
    for (const std::string& line : param_.extraHeaders)
      headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, param_.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(param_.limits.deadline.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(param_.limits.lowSpeedBytesPerSecond));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(param_.limits.lowSpeedWindow.count()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brevik/" BREVIK_VERSION);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!param_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, param_.caFile.c_str());
    if (param_.rangeStart > 0) curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (param_.maxBytes > 0) {
      curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(param_.maxBytes));
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpDownload::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpDownload::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpDownload::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    result = curl_easy_perform(curl);
    // Known before the owner can hear of a failed connection.
    problem_ = ProblemOf(result, overCap_.load());
    if (result == CURLE_OPERATION_TIMEDOUT) timedOut_ = true;
    // A response that ended without its empty header line (or no response at all).
    if (!connected_) NoteConnected(curl);
  } else {
    problem_ = TransferProblem::kNetwork;
  }
  if (!connected_) connected_ = true;
  FinishSpeed(std::chrono::steady_clock::now());
  bodyComplete_ = result == CURLE_OK;
  curl_slist_free_all(headers);
  if (curl) curl_easy_cleanup(curl);
  finished_ = true;
}
