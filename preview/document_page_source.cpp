/*
 * Every picture request passes through Recorded, which finds or makes the page's recording and
 * moves it to the front of recorded_. RenderPage asks PictureSize for the full rectangle and hands
 * it to RenderPart, which clips it, allocates and calls PaintPart. The repeated lookups within one
 * render therefore find the page already at the front.
 */
#include "preview/document_page_source.h"

#include <algorithm>

#include "engine/doc_processor.h"
#include "engine/preview_page.h"

DocumentPageSource::DocumentPageSource(const WString& path, const std::string& userPassword,
                                       const std::string& ownerPassword,
                                       TextMeasureCallback measure)
    : processor_(std::make_unique<CDocProcessor>(WithoutFontManager{})) {
  processor_->SetMeasureCallback(measure);
  pageCount_ = processor_->Open(path, userPassword, ownerPassword);
}

DocumentPageSource::~DocumentPageSource() {
  recorded_.clear();  // the recorded pages belong to the processor's document
  processor_->Close();
}

bool DocumentPageSource::PageSize(int page, float& width, float& height) {
  // A page count of 0 or less, from a document that did not open, rejects every page here.
  if (page < 1 || page > pageCount_) return false;
  return processor_->GetPageSize(page, width, height);
}

// The returned pointer stays owned by recorded_, so a later Recorded or KeepPreparedPages call may
// free it.
PreviewPage* DocumentPageSource::Recorded(int page) {
  if (page < 1 || page > pageCount_) return nullptr;
  const auto kept = std::find_if(recorded_.begin(), recorded_.end(),
                                 [page](const auto& p) { return p->PageNumber() == page; });
  if (kept != recorded_.end()) {
    // With pages 4, 7 kept, asking for 7 gives 7, 4.
    std::rotate(recorded_.begin(), kept, kept + 1);
    return recorded_.front().get();
  }
  std::unique_ptr<PreviewPage> recorded = PreviewPage::Record(*processor_, page);
  // A failed recording leaves the kept pages and the count untouched, and the next request tries
  // again.
  if (!recorded) return nullptr;
  ++recordingsMade_;
  // Dropping from the back before inserting keeps the limit: 7, 4 shrinks to 7, then page 8 makes
  // 8, 7.
  if (recorded_.size() >= kKeptRecordedPages) recorded_.resize(kKeptRecordedPages - 1);
  recorded_.insert(recorded_.begin(), std::move(recorded));
  return recorded_.front().get();
}

PixelSize DocumentPageSource::PictureSize(int page, float dpi) {
  PreviewPage* recorded = Recorded(page);
  PixelSize size;
  if (!recorded || !recorded->PictureSize(dpi, size.width, size.height)) return {};
  return size;
}

bool DocumentPageSource::PaintPart(int page, float dpi, const PixelRect& part, Rgb32View target) {
  PreviewPage* recorded = Recorded(page);
  return recorded && recorded->Paint(dpi, {part.left, part.top, part.right, part.bottom}, target);
}

Rgb32Image DocumentPageSource::RenderPart(int page, float dpi, const PixelRect& part) {
  const PixelRect cut = ClipToPicture(part, PictureSize(page, dpi));
  // A page that cannot be recorded has size 0 x 0, so it ends here too.
  if (cut.IsEmpty()) return {};
  Rgb32Image picture(cut.Width(), cut.Height(), kRgb32White);
  if (picture.IsEmpty() || !PaintPart(page, dpi, cut, picture.View())) return {};
  return picture;
}

Rgb32Image DocumentPageSource::RenderPage(int page, float dpi) {
  const PixelSize size = PictureSize(page, dpi);
  return RenderPart(page, dpi, {0, 0, size.width, size.height});
}

void DocumentPageSource::KeepPreparedPages(int first, int last) {
  // The range 0 to -1 drops everything, since every page number exceeds -1.
  std::erase_if(recorded_, [first, last](const auto& p) {
    return p->PageNumber() < first || p->PageNumber() > last;
  });
}

std::vector<int> DocumentPageSource::RecordedPages() const {
  std::vector<int> pages;
  for (const auto& p : recorded_) pages.push_back(p->PageNumber());
  return pages;
}
