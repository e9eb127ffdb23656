#include "preview/document_page_source.h"

#include "engine/doc_processor.h"
#include "engine/thumbnail.h"
#include "preview/page_picture.h"

DocumentPageSource::DocumentPageSource(const WString& path, const std::string& userPassword,
                                       const std::string& ownerPassword,
                                       TextMeasureCallback measure)
    : processor_(std::make_unique<CDocProcessor>(WithoutFontManager{})) {
  processor_->SetMeasureCallback(measure);
  pageCount_ = processor_->Open(path, userPassword, ownerPassword);
}

DocumentPageSource::~DocumentPageSource() { processor_->Close(); }

bool DocumentPageSource::PageSize(int page, float& width, float& height) {
  if (page < 1 || page > pageCount_) return false;
  return processor_->GetPageSize(page, width, height);
}

Rgb32Image DocumentPageSource::RenderPage(int page, float dpi) {
  if (page < 1 || page > pageCount_) return {};
  const std::unique_ptr<ImageItem> thumbnail = RenderThumbnail(*processor_, page, dpi);
  return thumbnail ? PagePictureFromThumbnail(*thumbnail) : Rgb32Image{};
}

Rgb32Image DocumentPageSource::RenderPart(int page, float dpi, const PixelRect& part) {
  if (page < 1 || page > pageCount_) return {};
  const ThumbnailPart wanted{part.left, part.top, part.right, part.bottom};
  const std::unique_ptr<ImageItem> rendered = RenderThumbnailPart(*processor_, page, dpi, wanted);
  return rendered ? PagePictureFromThumbnail(*rendered) : Rgb32Image{};
}
