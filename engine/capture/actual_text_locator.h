#pragma once
// Reading where a page's marked runs of replacement text (/ActualText) land. The library draws a
// page's glyphs without saying which marked content they were shown in, so the page's content is
// read a second time by an interpreter of our own that follows only what places text (the
// transform, the text state and matrices, form XObjects) and the marked content around it,
// placing each glyph as the library does: every glyph shown inside a run with replacement text
// is noted where the text device will receive it.
#include <mupdf/fitz.h>

#include "engine/capture/actual_text_spans.h"

// The marked runs of `page` run with `ctm` (the matrix its recording ran with, before the page's
// own transform). A page that is no PDF page has none. Throws a library error on failure (the
// cookie's abort included); `spans` holds what was found before.
void LocateActualText(fz_context* ctx, fz_page* page, fz_matrix ctm, fz_cookie* cookie,
                      ActualTextSpans& spans);
