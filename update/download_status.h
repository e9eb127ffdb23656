#pragma once
// Whether a finished download succeeded, and the status text its failure is reported with.
#include <cstdint>
#include <string>

#include "update/http_download.h"

// 200 or 206 with a body that ended cleanly and, when a length was announced, has that length.
// `received` counts the bytes of this transfer.
bool DownloadSucceeded(const HttpDownload& task, std::int64_t received);

// Said of a download that answered but passed its deadline or stalled.
inline constexpr char kTookTooLongText[] = "Download Error : the download took too long";

// Said of a download whose body went past the size it was allowed.
inline constexpr char kTooLargeText[] =
    "Download Error : the server sent more than the announced size of the file";

// The text of a failed download: "Read Error", kTookTooLongText, kTooLargeText, "403 error :
// Forbidden", "404 error : Not Found", "407 error : Proxy Authentication Required" or "Download
// Error, status code : N", with " ( not support range )" appended when a resumed download got the
// whole file (status 200).
std::string DownloadStatusText(const HttpDownload& task, std::int64_t received);
