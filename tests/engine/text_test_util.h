#pragma once
// Running fixture pages through the text device, for the tests of the text page and of words.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/capture/text_page.h"
#include "engine/glyph_names.h"
#include "model/page_model.h"
#include "mupdf_test_util.h"

// A fixture PDF opened, its page recorded and replayed into the text device (with the session
// marking fake-bold runs). The text page and the session live as long as this object.
class TextPassRun {
 public:
  // With decodeNames the page's glyph names are decoded first (flags of a fresh document).
  explicit TextPassRun(const std::filesystem::path& pdfPath, int pageIndex = 0,
                       bool decodeNames = false);
  ~TextPassRun();
  TextPassRun(const TextPassRun&) = delete;
  TextPassRun& operator=(const TextPassRun&) = delete;

  bool ok() const { return page_ != nullptr; }
  const TextPage& page() const { return *page_; }
  TextPage& page() { return *page_; }
  fz_context* ctx() const { return pdf_.ctx(); }
  // The session of the text pass: its fake-bold runs.
  const CaptureSession& session() const { return session_; }
  // All spans' text in page order, spans separated by '|'.
  std::string SpanTexts() const;

 private:
  OpenedPdf pdf_;
  TextPage* page_ = nullptr;
  DisplayItemList* list_ = nullptr;
  PageFonts* fonts_ = nullptr;
  CaptureSession session_;
  bool scanDone_ = false;
  bool hexNames_ = false;

 public:
  const PageFonts* fonts() const { return fonts_; }
  bool hexNames() const { return hexNames_; }
};

// UTF-8 of the span's characters.
std::string SpanText(const TextSpan& span);

// The words of a converted page: blocks, paragraphs, lines, words, in that order.
std::vector<const nsPDFData::CTextWord*> PageWords(const nsPDFData::CTextPage& page);
