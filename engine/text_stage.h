#pragma once
// The text stages of a page conversion as the page pipeline calls them: the text device of the
// text pass, and the words with their fallback fonts.
#include <vector>

#include <mupdf/fitz.h>

#include "model/page_model.h"
#include "model/page_purpose.h"

class ActualTextSpans;
class CaptureSession;
class CDocProcessor;
struct PageFonts;
struct TextPage;

// A new text page on `bounds` in *page and a text device filling it, for a replay with `session`;
// the glyphs of the marked runs in `actualText` (may be null) read as the runs' text. Throws a
// library error when out of memory (*page, if made, is left for the caller to free with
// FreeTextPage).
fz_device* BeginTextPass(fz_context* ctx, TextPage** page, const fz_rect& bounds,
                         const PageFonts* fonts, const CaptureSession& session,
                         const ActualTextSpans* actualText = nullptr);

// Words from the text page; for a conversion (not a preview) also the CJK fallback fonts and the
// font substitutions, and text the page's opaque boxes hide is left out. A null text page adds
// nothing. `session` holds the page's hidden glyphs and fake-bold runs.
void RunWordStages(CDocProcessor& processor, nsPDFData::CTextPage& page, const TextPage* textPage,
                   const PageFonts* fonts, const CaptureSession& session, PagePurpose purpose);
