// The document processor's OCR step: the page picture goes to the processor's own recogniser in
// the job's language, its words come back as the page's blocks in the form the output profile
// asks for, and for outputs that set words by size each word's size is fitted to its box in the
// font the output names.
#include <cstdio>

#include "engine/doc_processor.h"
#include "engine/ocr/ocr_engine.h"
#include "foundation/text.h"

namespace {

using nsPDFData::CTextPage;

// Everything the recogniser may have put into the page; its size and picture stay.
void EmptyPage(CTextPage& page) {
  page.blocks.clear();
  page.floatItems.clear();
}

}  // namespace

OcrLoadResult CDocProcessor::PrepareOcr() {
  if (!ocrEngine_) ocrEngine_ = std::make_unique<OcrEngine>();
  return ocrEngine_->Load(tessdataFolder_, settings_.ocrLanguage);
}

bool CDocProcessor::RunOcr(CTextPage& page, float pixelsPerPoint) {
  lastOcrReading_ = {};
  if (!settings_.output.ocrResult) return true;
  const OcrResultForm form = *settings_.output.ocrResult;
  const std::string picture = WideToUtf8(page.picturePath);
  if (PrepareOcr() == OcrLoadResult::kLoaded)
    lastOcrReading_ = ocrEngine_->Recognize(picture, form, page, pixelsPerPoint);
  const OcrPageStatus status = lastOcrReading_.status;
  if (status != OcrPageStatus::kRecognised && status != OcrPageStatus::kNoPicture) {
    std::printf("Error during processing.\n");
    std::fflush(stdout);
    EmptyPage(page);
    return false;
  }
  if (!page.blocks.empty() && settings_.output.ocrSetsWordFonts) {
    SetOcrPageFonts(page);
    if (settings_.output.ocrFitsWordSizes) FitOcrPageSizes(page, measureCallback_);
  }
  return true;
}
