#pragma once
// The page source of a PDF file: a document processor of its own, opened once, that measures and
// renders pages for the preview on the main thread while a conversion may run elsewhere. The
// pages last rendered stay recorded, so their tiles and their pictures at the next zoom skip
// loading and recording the page again; only pages still shown are kept, and at most a few.
#include <memory>
#include <string>
#include <vector>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "preview/page_source.h"

class CDocProcessor;
class PreviewPage;

// Recorded pages kept at once: a view shows the tiles of one page and often the edge of the next.
constexpr std::size_t kKeptRecordedPages = 2;

class DocumentPageSource final : public PageSource {
 public:
  DocumentPageSource(const WString& path, const std::string& userPassword,
                     const std::string& ownerPassword, TextMeasureCallback measure);
  ~DocumentPageSource() override;

  int PageCount() const override { return pageCount_; }
  bool PageSize(int page, float& width, float& height) override;
  Rgb32Image RenderPage(int page, float dpi) override;
  // The exact size of the page's picture, as the PDF library rounds it.
  PixelSize PictureSize(int page, float dpi) override;
  Rgb32Image RenderPart(int page, float dpi, const PixelRect& part) override;
  bool PaintPart(int page, float dpi, const PixelRect& part, Rgb32View target) override;
  void KeepPreparedPages(int first, int last) override;

  // The pages kept recorded, most recently used first, and how many times a page was loaded
  // and recorded so far (for tests).
  std::vector<int> RecordedPages() const;
  int RecordingsMade() const { return recordingsMade_; }

 private:
  // Page `page` recorded, kept or recorded now (dropping the least recently used beyond
  // kKeptRecordedPages); null when it cannot be loaded.
  PreviewPage* Recorded(int page);

  std::unique_ptr<CDocProcessor> processor_;
  int pageCount_ = 0;
  int recordingsMade_ = 0;
  std::vector<std::unique_ptr<PreviewPage>> recorded_;  // most recently used first
};
