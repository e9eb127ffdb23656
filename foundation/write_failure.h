#pragma once
// The first file a job could not write, and the system's reason. The engine and the writer of
// one job note every failed write of a picture, part or page file here, so that the job can fail
// with one sentence naming the file instead of finishing with content silently missing.
#include <string>

#include "foundation/wstring.h"

class WriteFailureLog {
 public:
  // Keeps the first failure only: later ones are mostly its consequences. `error` is an errno
  // value; 0 when the system gave none.
  void Note(const WString& path, int error);
  void Note(const std::string& path, int error);
  bool Failed() const { return failed_; }
  const WString& Path() const { return path_; }
  int Error() const { return error_; }
  // "Could not write \"PATH\": no space left on the device." Empty when nothing failed.
  WString Sentence() const;
  void Clear() { *this = WriteFailureLog(); }

 private:
  bool failed_ = false;
  WString path_;
  int error_ = 0;
};

// The system's text for an errno value as a lower-case phrase ("no space left on the device"),
// for sentences that go on after it.
std::string SystemErrorPhrase(int error);
