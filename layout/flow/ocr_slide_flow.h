#pragma once
// The flow of pages read by OCR for slides and sheets: blocks whose columns line up are stacked
// into one, every table shares no paragraph with text, floating tables are wrapped in paragraphs,
// and the recognised sizes are evened over runs of lines.
#include "layout/flow/table_placement.h"
#include "model/page_model.h"

// Stacks neighbouring blocks whose gutters match one to one into one block, each paragraph's
// lines going to the paragraph of the same column.
void MergeOcrColumns(nsPDFData::CTextPage* page);
// Gives every table in a paragraph with other content a paragraph of its own, between the
// content above it and the content below it.
void SplitParagraphsAtTables(nsPDFData::CTextPage* page);
// Recognised sizes are fitted to the words' widths in a stand-in face, which overstates them for
// a wider face: a line whose size needs more room than the pitch to its neighbouring line gets
// the size that pitch holds, so that slide lines stay where the page had them.
void FitRecognisedSizesToPitch(nsPDFData::CTextPage* page);
// The whole flow; tables float on slides and stay in the flow on sheets.
void BuildOcrSlideFlow(nsPDFData::CTextPage* page, TableHome tables);
