#pragma once
// Text of an output file gathered piece by piece while a job runs: what gathers stays in memory
// up to a quarter of a megabyte, then goes on to a scratch file beside the output, so a job of
// any number of pages holds no more than that. Saving writes a head, everything gathered and a tail
// as the output, replacing it whole or not at all.
#include <string>
#include <string_view>

#include "foundation/wstring.h"

class SpooledText {
 public:
  explicit SpooledText(WString outputPath) : outputPath_(std::move(outputPath)) {}
  ~SpooledText();
  SpooledText(const SpooledText&) = delete;
  SpooledText& operator=(const SpooledText&) = delete;

  // Adds to the text; what has gathered goes to the scratch file now and then (it stays in
  // memory when no scratch file can be made).
  void Append(std::string_view text);
  // Writes `head`, the text and `tail` under the output path. False with errno saying why, also
  // when an earlier write to the scratch file failed.
  bool Save(std::string_view head, std::string_view tail);

 private:
  WString outputPath_;
  std::string gathered_;  // the text not yet in the scratch file
  int scratch_ = -1;
  bool scratchTried_ = false;
  bool failed_ = false;  // a write to the scratch file failed
  int error_ = 0;        // the errno of that write
};
