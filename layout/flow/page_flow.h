#pragma once
// The flow passes a converted page runs for its output format, in one call each for the page
// pipeline: the content branch and the OCR branch's Word-like sequence.
#include "model/page_model.h"

// Output codes: 1 docx, 2 pptx, 3 xlsx, 4 csv, 5 txt, 9 rtf, 10 doc. `wordFlowOption` is the
// processor's Word flow option (the Word flow runs for 1 and 2). Other codes run nothing here
// (EPUB has its own flow).
void RunPageFlow(nsPDFData::CTextPage* page, int outputMode, int wordFlowOption);

// The OCR sequence for codes 1, 9 and 10: merging, tables in the flow with evened sizes, columns,
// then evened font sizes over runs of lines. Other codes run nothing here.
void RunOcrWordFlow(nsPDFData::CTextPage* page, int outputMode);
