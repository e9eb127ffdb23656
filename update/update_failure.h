#pragma once
// Which check of an update failed, so the window can say it instead of one sentence for all.
#include "update/http_download.h"

enum class UpdateFailure {
  kNotHttps,     // the address, or a redirect, is not https
  kNetwork,      // no answer from the server, or the connection broke off
  kCertificate,  // the server's certificate is not trusted
  kHttpStatus,   // the server answered with an error status
  kTooLarge,     // the answer was larger than allowed
  kTimedOut,     // the answer did not come in time
  kSignature,    // the description does not carry the maker's valid signature
  kUnreadable,   // the description is signed but cannot be read
};

struct UpdateProblem {
  UpdateFailure failure = UpdateFailure::kNetwork;
  int httpStatus = 0;  // the status for kHttpStatus
  bool operator==(const UpdateProblem&) const = default;
};

// The problem of a finished (or failed to connect) download that did not succeed.
UpdateProblem ProblemOfDownload(const HttpDownload& task);
