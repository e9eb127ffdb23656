// The success rule and status texts shared by the update dialog and the installer panel.
#include "update/download_status.h"

bool DownloadSucceeded(const HttpDownload& task, std::int64_t received) {
  const int status = task.StatusCode();
  if (status != 200 && status != 206) return false;
  const std::int64_t length = task.ContentLength();
  return task.BodyComplete() && (length < 0 || received == length);
}

std::string DownloadStatusText(const HttpDownload& task, std::int64_t received) {
  const int status = task.StatusCode();
  std::string text;
  switch (status) {
    case 200:
    case 206:
      if (task.TimedOut()) {
        text = kTookTooLongText;
      } else if (task.Problem() == TransferProblem::kTooLarge) {
        // Said whole: the server sent more than was announced, whether or not it kept to the
        // range asked for.
        return kTooLargeText;
      } else if (!DownloadSucceeded(task, received)) {
        text = "Read Error";
      }
      if (status == 200 && task.Param().rangeStart != 0) text += " ( not support range )";
      return text;
    case 403: return "403 error : Forbidden";
    case 404: return "404 error : Not Found";
    case 407: return "407 error : Proxy Authentication Required";
    default: return "Download Error, status code : " + std::to_string(status);
  }
}
