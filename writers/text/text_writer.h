#pragma once
// The plain-text writer: the words of every page, paragraph by paragraph, gathered while the
// job runs (in a scratch file beside the output once they grow large) and written as one UTF-8
// file with a byte-order mark when it ends.
#include <memory>
#include <string>

#include "foundation/spooled_text.h"
#include "writers/common/output_writer.h"

class CTextWriter final : public OutputWriter {
 public:
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // Writes the file, even when no page had text.
  bool End() override;
  // The scratch file, if any, goes with the gathered text; the output is not written.
  void Abort() override { text_.reset(); }

  // The text of one page: each paragraph (and each floating text box) on a line of its own with
  // an empty line after it; lines end with CR LF. With `showPageNumber` a line of stars naming
  // the position comes first. UTF-8: each paragraph's text is converted once, as it is added.
  static std::string PageText(int position, const nsPDFData::CTextPage& page, bool showPageNumber);

 private:
  bool showPageNumbers_ = false;
  std::unique_ptr<SpooledText> text_;  // UTF-8, from Begin to End
};
