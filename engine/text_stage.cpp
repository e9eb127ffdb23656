// The text stages as the page pipeline calls them: the text device of the text pass, then the
// words, their CJK fallback fonts and the font substitutions they call for.
#include "engine/text_stage.h"

#include <new>

#include "engine/capture/text_device.h"
#include "engine/capture/text_page.h"
#include "engine/doc_processor.h"
#include "engine/draw_groups.h"
#include "engine/text_words.h"

namespace {

// Turns any C++ exception into null, so the caller can raise the library's own error after the
// handler has ended; fz_throw leaves by longjmp, which must not jump out of a catch block.
TextPage* NewTextPageNoThrow(const fz_rect& bounds) noexcept {
  try {
    return NewTextPage(bounds);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

fz_device* BeginTextPass(fz_context* ctx, TextPage** page, const fz_rect& bounds,
                         const PageFonts* fonts, const CaptureSession& session,
                         const ActualTextSpans* actualText) {
  *page = NewTextPageNoThrow(bounds);
  // *page is already set here, so the caller finds null after this error and the made page if the
  // device fails below.
  if (*page == nullptr) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory for the text page");
  return NewCaptureTextDevice(ctx, *page, fonts, session, actualText);
}

void RunWordStages(CDocProcessor& processor, nsPDFData::CTextPage& page, const TextPage* textPage,
                   const PageFonts* fonts, const CaptureSession& session, PagePurpose purpose) {
  const bool conversion = purpose == PagePurpose::kConversion;
  if (textPage == nullptr) return;
  const FontCoverage coverage = conversion ? FontCoverage::kCount : FontCoverage::kLeave;
  // With no shapes given for a preview, only an opaque picture painted later can hide a span
  // there.
  const std::vector<const DrawGroup*> hidingShapes =
      conversion ? TextHidingShapes(page) : std::vector<const DrawGroup*>{};
  ExtractTextWords(page, coverage, processor, *textPage, hidingShapes, fonts, session);
  if (!conversion || processor.FontManager() == nullptr) return;
  // Runs after extraction, which counted the words still waiting for a CJK face.
  ChooseFallbackFonts(page, *processor.FontManager());
  if (!page.fontSubstitutions.empty()) ApplyFontSubstitutions(page);
}
