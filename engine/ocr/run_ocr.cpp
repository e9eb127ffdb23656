// The document processor's OCR step: the page picture goes to the processor's own recogniser in
// the job's language, its words come back as the page's blocks, and for the formats that set
// words by size each word's size is fitted to its box in the font the output names.
#include <cstdio>

#include "engine/doc_processor.h"
#include "engine/ocr/ocr_engine.h"
#include "foundation/text.h"

namespace {

using nsPDFData::CTextPage;

// The result form a format reads; false for formats that get no recognition.
bool ResultFormFor(OutputFormat format, OcrResultForm& form) {
  switch (format) {
    case kFormatDocx:
    case kFormatPptx:
    case kFormatXlsx:
    case kFormatCsv:
    case kFormatEpub:
    case kFormatRtf:
    case kFormatDoc: form = OcrResultForm::kPositioned; return true;
    case kFormatTxt: form = OcrResultForm::kTextOnly; return true;
    default: return false;
  }
}

// The formats whose writers place words by their size and font: every word gets the OCR face.
bool SetsWordFonts(OutputFormat format) {
  switch (format) {
    case kFormatDocx:
    case kFormatPptx:
    case kFormatEpub:
    case kFormatRtf:
    case kFormatDoc: return true;
    default: return false;
  }
}

// Everything the recogniser may have put into the page; its size and picture stay.
void EmptyPage(CTextPage& page) {
  page.blocks.clear();
  page.floatItems.clear();
}

}  // namespace

bool CDocProcessor::RunOcr(CTextPage& page, float pixelsPerPoint) {
  OcrResultForm form{};
  if (!ResultFormFor(settings_.format, form)) return true;
  if (!ocrEngine_) ocrEngine_ = std::make_unique<OcrEngine>();
  const std::string picture = WideToUtf8(page.picturePath);
  const bool recognised = ocrEngine_->Load(tessdataFolder_, settings_.ocrLanguage) &&
                          ocrEngine_->Recognize(picture, form, page, pixelsPerPoint);
  if (!recognised) {
    std::printf("Error during processing.\n");
    std::fflush(stdout);
    EmptyPage(page);
    return false;
  }
  if (!page.blocks.empty() && SetsWordFonts(settings_.format)) {
    SetOcrPageFonts(page);
    if (settings_.format == kFormatPptx) FitOcrPageSizes(page, measureCallback_);
  }
  return true;
}
