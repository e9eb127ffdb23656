#pragma once
// Whether a page's text was set with its fonts' pair kerning. Words are measured without kerning,
// so a word in the document's own face that the PDF painted clearly narrower than measured had a
// kerning pair tightened; a reader left without kerning sets such text wider than the source and
// wraps its lines early.
#include "layout/flow/line_measure.h"
#include "model/text_page.h"

// Marks the words of the page's text blocks (table cells included) as kerned when the page's
// own-face words show kerning, but for the words of a style (face, size, bold, italic) whose
// words that kerning would tighten were mostly painted at their unkerned widths.
void MarkPairKerning(nsPDFData::CTextPage& page, TextMeasureCallback callback);
