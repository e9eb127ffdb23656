#pragma once
// The plain-text writer: the words of every page, paragraph by paragraph, collected while the
// job runs and written as one UTF-8 file with a byte-order mark when it ends.
#include <string>

#include "writers/common/output_writer.h"

class CTextWriter final : public OutputWriter {
 public:
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // Writes the file, even when no page had text.
  bool End() override;
  // The text lives in memory only; there are no working files.
  void Abort() override {}

  // The text of one page: each paragraph (and each floating text box) on a line of its own with
  // an empty line after it; lines end with CR LF. With `showPageNumber` a line of stars naming
  // the position comes first. UTF-8: each paragraph's text is converted once, as it is added.
  static std::string PageText(int position, const nsPDFData::CTextPage& page, bool showPageNumber);

 private:
  WString outputPath_;
  bool showPageNumbers_ = false;
  std::string text_;  // UTF-8
};
