#pragma once
// The page source of a PDF file: a document processor of its own, opened once, that measures and
// renders pages for the preview on the main thread while a conversion may run elsewhere.
#include <memory>
#include <string>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "preview/page_source.h"

class CDocProcessor;

class DocumentPageSource final : public PageSource {
 public:
  DocumentPageSource(const WString& path, const std::string& userPassword,
                     const std::string& ownerPassword, TextMeasureCallback measure);
  ~DocumentPageSource() override;

  int PageCount() const override { return pageCount_; }
  bool PageSize(int page, float& width, float& height) override;
  Rgb32Image RenderPage(int page, float dpi) override;
  Rgb32Image RenderPart(int page, float dpi, const PixelRect& part) override;

 private:
  std::unique_ptr<CDocProcessor> processor_;
  int pageCount_ = 0;
};
