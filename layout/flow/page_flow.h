#pragma once
// The flow passes a converted page runs for its output format, in one call each for the page
// pipeline: the content branch and the OCR branch's Word-like sequence.
#include "model/layout_mode.h"
#include "model/output_format.h"
#include "model/page_model.h"

// Word, RTF and DOC pages run the Word flow when `layoutMode` asks for flowing pages;
// presentations and spreadsheets run the slide flow, plain text the reading order only; e-books
// (and the HTML mode) run their own flow and join wrapped lines into paragraphs. Other formats run
// nothing here.
void RunPageFlow(nsPDFData::CTextPage* page, OutputFormat format, LayoutMode layoutMode);

// The OCR sequence for Word, RTF and DOC: merging, tables in the flow with evened sizes, columns,
// then evened font sizes over runs of lines. Other formats run nothing here.
void RunOcrWordFlow(nsPDFData::CTextPage* page, OutputFormat format);

// The OCR sequence for presentations (tables float) and spreadsheets (tables stay in the flow):
// blocks joined by their columns, tables in paragraphs of their own, evened font sizes; on
// slides the sizes then fit the line pitch and the page is laid out as formatted paragraphs like
// those of text pages. Other formats run nothing here.
void RunOcrSlideFlow(nsPDFData::CTextPage* page, OutputFormat format);
