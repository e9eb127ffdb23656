/*
 * Reduces an unsuccessful download to the single failure shown to the user, testing possible
 * causes in order of precedence so that the first match wins.
 */
#include "update/update_failure.h"

UpdateProblem ProblemOfDownload(const HttpDownload& task) {
  const int status = task.StatusCode();
  switch (task.Problem()) {
    case TransferProblem::kNotHttps: return {UpdateFailure::kNotHttps};
    case TransferProblem::kCertificate: return {UpdateFailure::kCertificate};
    default: break;
  }
  // An error status says more than what became of its body.
  if (status != 0 && status != 200 && status != 206) return {UpdateFailure::kHttpStatus, status};
  switch (task.Problem()) {
    case TransferProblem::kTooLarge: return {UpdateFailure::kTooLarge};
    case TransferProblem::kTimedOut: return {UpdateFailure::kTimedOut};
    default: break;
  }
  if (task.TimedOut()) return {UpdateFailure::kTimedOut};
  // Reached with status 0, 200 or 206 when no more specific cause was found.
  return {UpdateFailure::kNetwork};
}
